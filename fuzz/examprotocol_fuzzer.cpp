// Feeds arbitrary bytes to the exam helper as a runner's requests: the reader frames them,
// each decoder is tried on every frame, and the session over a real exam answers each one.
// Whatever comes, an answer is one well-formed frame, and a total is only ever given for an
// attempt that was started and gave out a question.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "exam/examsession.h"
#include "exam/frame.h"
#include "exam/messages.h"
#include "fuzz/fuzzing.h"
#include "testfiles/records.h"
#include "testfiles/testfilepair.h"

namespace {

using fuzzing::Require;

// An exam folder with one test of two questions, and a results folder, made once.
struct ExamFolders {
  std::string tests;
  std::string results;

  ExamFolders() {
    const std::string base = std::filesystem::path(fuzzing::TestName()).parent_path().string();
    tests = base + "/tests";
    results = base + "/results";
    std::filesystem::create_directories(tests);
    std::filesystem::create_directories(results);
    testfiles::TestFilePair pair;
    pair.Create(tests + "/exam");
    for (const char* tag : {"1", "2"}) {
      testfiles::QuestionRecord question{};
      testfiles::AnswerKeyRecord key{};
      question.Question.Store(std::string("q") + tag);
      question.Answer1.Store("a");
      question.Answer2.Store("b");
      question.Answer3.Store("c");
      key.CorrectAnswer.Store("b");
      pair.Append(question, key);
    }
    pair.Close();
  }
};

void CheckReply(const exam::Frame& reply, bool& questionGiven) {
  Require(reply.payload.size() <= exam::kMaxPayload, "a reply fits a frame");
  exam::FrameReader again;
  again.Feed(exam::Encoded(reply));
  Require(again.Take() == reply, "a reply reads back as sent");
  if (reply.type == exam::reply::kQuestion) {
    Require(exam::Question(reply).has_value(), "a question reply is a question");
    questionGiven = true;
  }
  if (reply.type == exam::reply::kTotal) {
    const std::optional<exam::Total> total = exam::TotalOf(reply);
    Require(total.has_value(), "a total reply is a total");
    Require(questionGiven, "no total without a question given out");
    Require(total->score <= total->answered && total->answered <= 2, "a score within the test");
  }
  if (reply.type == exam::reply::kError)
    Require(exam::ErrorCode(reply).has_value(), "an error is a code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ExamFolders folders;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  exam::ExamSession session({{folders.tests}, folders.results, std::nullopt});
  exam::FrameReader reader;
  bool questionGiven = false;
  // Fed in two pieces, so a frame cut anywhere is met too.
  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  for (std::string_view piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
    if (reader.Feed(piece) == exam::FrameReader::State::Broken) break;
    while (std::optional<exam::Frame> request = reader.Take()) {
      Require(request->payload.size() <= exam::kMaxPayload, "a frame within the limit");
      // Every decoder takes every frame without harm.
      (void)exam::ErrorCode(*request);
      (void)exam::Question(*request);
      (void)exam::TotalOf(*request);
      (void)exam::AnswerOption(*request);
      CheckReply(session.Answer(*request), questionGiven);
    }
  }
  Require(!reader.Broken() || reader.Pending() == 0, "a broken stream holds nothing");
  return 0;
}
