#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <cstring>
#include <vector>
#include <string>

#include "quizfile/commands/commands.h"
#include "quizfile/commands/printedoutput.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/messagesink.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/model/codepage.h"
#include "quizfile/model/keymatch.h"
#include "quizfile/model/pairreader.h"
#include "quizfile/model/recordtext.h"
#include "quizfile/model/utf8converter.h"

namespace quizfile {

namespace {

constexpr std::size_t kPageBytes = 1 << 16;

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* PutNumber(char* at, std::size_t number) { return std::to_chars(at, at + 20, number).ptr; }

// The translated "key: {}" around its number, split once rather than formatted for
// every question.
struct KeyLine {
  std::string before;
  std::string after;

  KeyLine() {
    const std::string pattern = Tr("key: {}");
    const std::size_t at = pattern.find("{}");
    before = "   " + pattern.substr(0, at);
    after = (at == std::string::npos ? std::string() : pattern.substr(at + 2)) + "\n\n";
  }
};

// A page of questions put together in place and written at once: a million questions
// are shown, and growing a string for every piece of each cost more than converting it.
class Page {
 public:
  explicit Page(std::ostream& out) : out_(out), bytes_(kPageBytes + MostOfOne()) {}

  void Add(std::size_t number, const StoredQuestion& stored, const std::string& keyProblem) {
    const Utf8Converter& utf8 = PlainUtf8();
    char* at = bytes_.data() + used_;
    at = PutNumber(at, number);
    at = Put(at, ". ");
    at = utf8.Put(at, stored.question);
    *at++ = '\n';
    for (std::size_t i = 0; i < stored.options.size(); ++i) {
      at = Put(at, "   ");
      at = PutNumber(at, i + 1);
      at = Put(at, ") ");
      at = utf8.Put(at, stored.options[i]);
      *at++ = '\n';
    }
    if (stored.answer != 0) {
      at = Put(at, keyLine_.before);
      at = PutNumber(at, static_cast<std::size_t>(stored.answer));
      at = Put(at, keyLine_.after);
    } else {
      at = Put(at, "   ");
      at = Put(at, keyProblem);
      at = Put(at, "\n\n");
    }
    used_ = static_cast<std::size_t>(at - bytes_.data());
    if (used_ >= kPageBytes) Flush();
  }

  void Flush() {
    out_.write(bytes_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

  // Room for a key problem's line too, which is made only for the rare question that has one.
  void Reserve(std::size_t bytes) {
    if (bytes_.size() < kPageBytes + MostOfOne() + bytes)
      bytes_.resize(kPageBytes + MostOfOne() + bytes);
  }

 private:
  // Four texts' UTF-8 and what stands around them.
  std::size_t MostOfOne() const {
    return 4 * PlainUtf8().Room(testfiles::TextSlot::kCapacity) + 128 + keyLine_.before.size() +
           keyLine_.after.size();
  }

  std::ostream& out_;
  const KeyLine keyLine_;
  std::vector<char> bytes_;
  std::size_t used_ = 0;
};

}  // namespace

// Texts are printed as they stand, so that what is shown is what the runner shows.
int Show(const std::string& testName, std::ostream& out) {
  PairReader pair(testName);
  const testfiles::QuestionRecord* question = nullptr;
  const testfiles::AnswerKeyRecord* key = nullptr;
  Page page(out);
  for (std::size_t number = 1; pair.Next(question, key); ++number) {
    const StoredQuestion stored = Stored(*question, *key);
    std::string keyProblem;
    if (stored.answer == 0) {
      keyProblem =
          Format("{}: {}", {KeyMatchProblem(MatchKey(*question, *key)), ToUtf8(stored.key)});
      page.Reserve(keyProblem.size());
    }
    page.Add(number, stored, keyProblem);
  }
  page.Flush();
  const PairTail tail = pair.Finish();
  if (tail.Empty()) return kAllWell;
  Messages().Say(
      Format(Tr("{}: the two files do not end together; quizfile check tells more"), {testName}));
  return kFindings;
}

namespace {

CommandRun ShowOptions(CLI::App& command) {
  auto test = std::make_shared<std::vector<std::string>>();
  command.add_option("TEST", *test, Tr("The test (its questions file)"))->required()->expected(1);
  return [test] { return PrintingTo(std::cout, [&] { return Show(test->front(), std::cout); }); };
}

}  // namespace

Command ShowCommand() {
  return {"show", Marked("Print every question, its options and its key"), ShowOptions};
}

}  // namespace quizfile
