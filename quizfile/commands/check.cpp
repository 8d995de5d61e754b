#include <iostream>

#include "quizfile/commands/commands.h"
#include "quizfile/model/keymatch.h"
#include "quizfile/messages/messages.h"
#include "quizfile/model/pairreader.h"
#include "quizfile/messages/trouble.h"

namespace quizfile {
namespace {

constexpr char kUndefinedByte = '\x98';

std::string Range(std::uint64_t first, std::uint64_t last) {
  if (first == last) return std::to_string(first);
  return Format(Tr("{} to {}"), {std::to_string(first), std::to_string(last)});
}

// Findings of one question, each prefixed by its number.
class QuestionFindings {
 public:
  QuestionFindings(const std::string& testName, std::ostream& out) : testName_(testName), out_(out) {}

  void Question(std::uint64_t number, const testfiles::QuestionRecord& question) {
    number_ = number;
    const testfiles::TextSlot* slots[] = {&question.Question, &question.Answer1, &question.Answer2,
                                     &question.Answer3};
    for (int part = 0; part < 4; ++part) {
      const std::string_view text = TextOf(*slots[part]);
      if (text.empty()) Say(Format(Tr("{} is empty"), {PartName(part)}));
      if (text.find(kUndefinedByte) != std::string_view::npos) {
        Say(Format(Tr("{} holds the byte 0x98, which Windows-1251 leaves undefined"), {PartName(part)}));
      }
      if (text.find('\0') != std::string_view::npos) {
        Say(Format(Tr("{} holds a NUL character, which no text format brings back"), {PartName(part)}));
      }
    }
  }

  void Key(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key) {
    if (TheMatchingOption(question, key) != 0 && !HasUndefinedByte(key)) return;
    const std::vector<int> matching = MatchingOptions(question, key);
    if (matching.empty()) Say(Tr("the key matches no option: it can never be answered right"));
    if (matching.size() > 1) {
      Say(Format(Tr("the key matches options {}: ambiguous"), {NumberList(matching)}));
    }
    if (HasUndefinedByte(key)) {
      Say(Tr("the key holds the byte 0x98, which Windows-1251 leaves undefined"));
    }
  }

  void Say(const std::string& finding) {
    ++count_;
    out_ << testName_ << ": "
         << Format(Tr("question {}: {}"), {std::to_string(number_), finding}) << '\n';
  }

  std::size_t Count() const noexcept { return count_; }

 private:
  static bool HasUndefinedByte(const testfiles::AnswerKeyRecord& key) {
    return TextOf(key.CorrectAnswer).find(kUndefinedByte) != std::string_view::npos;
  }

  const std::string& testName_;
  std::ostream& out_;
  std::uint64_t number_ = 0;
  std::size_t count_ = 0;
};

std::size_t CheckTail(const PairReader& pair, const PairTail& tail, std::uint64_t both,
                      std::ostream& out) {
  std::size_t count = 0;
  auto say = [&](const std::string& file, const std::string& finding) {
    ++count;
    out << file << ": " << finding << '\n';
  };
  if (pair.KeysMissing()) say(pair.KeysName(), Tr("the key file is missing"));
  if (tail.extraQuestions > 0 && !pair.KeysMissing()) {
    say(pair.QuestionsName(),
        Format(tail.extraQuestions == 1 ? Tr("question {} has no key") : Tr("questions {} have no key"),
               {Range(both + 1, both + tail.extraQuestions)}));
  }
  if (tail.extraKeys > 0) {
    say(pair.KeysName(),
        Format(tail.extraKeys == 1 ? Tr("key {} has no question") : Tr("keys {} have no question"),
               {Range(both + 1, both + tail.extraKeys)}));
  }
  if (tail.questionsPartial > 0) {
    say(pair.QuestionsName(), Format(Tr("ends in a partial record of {} bytes"),
                                     {std::to_string(tail.questionsPartial)}));
  }
  if (tail.keysPartial > 0) {
    say(pair.KeysName(),
        Format(Tr("ends in a partial record of {} bytes"), {std::to_string(tail.keysPartial)}));
  }
  return count;
}

std::size_t CheckOne(const std::string& testName, std::ostream& out) {
  PairReader pair(testName, true);
  QuestionFindings findings(testName, out);
  const testfiles::QuestionRecord* question = nullptr;
  const testfiles::AnswerKeyRecord* key = nullptr;
  std::uint64_t both = 0;
  while (pair.Next(question, key)) {
    ++both;
    findings.Question(both, *question);
    findings.Key(*question, *key);
  }
  const PairTail tail = pair.Finish();
  return findings.Count() + CheckTail(pair, tail, both, out);
}

}  // namespace

// A test that cannot be read does not keep the others from being checked.
int Check(const std::vector<std::string>& testNames, std::ostream& out) {
  std::size_t findings = 0;
  bool trouble = false;
  for (const std::string& testName : testNames) {
    try {
      findings += CheckOne(testName, out);
    } catch (const Trouble& error) {
      std::cerr << "quizfile: " << error.what() << '\n';
      trouble = true;
    }
  }
  if (trouble) return kTroubleStatus;
  return findings > 0 ? kFindings : kAllWell;
}

}  // namespace quizfile
