// Feeds arbitrary bytes to quizfile's text readers (the first byte picks the format) and
// the checker. Every question that fits is written back through the same format and read
// again, where the format can carry it, and must come back with the same records.
// Broken invariants abort.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "quizfile/formats/format.h"
#include "quizfile/model/fitter.h"
#include "quizfile/model/recordtext.h"

namespace {

using quizfile::FittedQuestion;
using quizfile::FormatName;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

std::vector<FittedQuestion> Read(FormatName format, const std::string& text) {
  std::istringstream in(text);
  std::ostringstream messages;
  quizfile::Report report("in", messages);
  std::vector<FittedQuestion> fitted;
  quizfile::MakeReader(format)->ReadAll(in, report, [&](quizfile::TextQuestion&& question) {
    if (auto records = quizfile::Fit(question, {}, report)) fitted.push_back(*records);
  });
  return fitted;
}

bool SameRecords(const FittedQuestion& a, const FittedQuestion& b) {
  return a.question.Question.View() == b.question.Question.View() &&
         a.question.Answer1.View() == b.question.Answer1.View() &&
         a.question.Answer2.View() == b.question.Answer2.View() &&
         a.question.Answer3.View() == b.question.Answer3.View() &&
         a.key.CorrectAnswer.View() == b.key.CorrectAnswer.View();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const FormatName format = static_cast<FormatName>(data[0] % 5);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (const FittedQuestion& question : Read(format, text)) {
    const quizfile::StoredQuestion stored = quizfile::Stored(question.question, question.key);
    auto writer = quizfile::MakeWriter({format, false});
    if (writer->NeedsOneRightOption() && stored.answer == 0) continue;
    if (writer->CannotCarry(stored)) continue;
    std::ostringstream out;
    writer->Begin(out);
    writer->Write(out, stored);
    writer->End(out);
    const std::vector<FittedQuestion> again = Read(format, out.str());
    Require(again.size() == 1, "a written question reads back as one question");
    Require(SameRecords(again.front(), question), "a written question reads back the same");
  }
  return 0;
}
