/*
 * Reads each named test from start to end and prints what is wrong with it, then looks once
 * through each folder the tests lie in for files left by imports. CheckOne hands every pair of
 * records to QuestionFindings, Question before Key, because Question sets the number that both put
 * before their findings. When the pairs run out, CheckTail tells what one file holds beyond the
 * other. Each Report counts its own problems, and Check adds the counts up and turns the sum into
 * the exit status.
 */
#include <CLI/CLI.hpp>

#include <iostream>
#include <set>

#include "testfiles/replaceintent.h"
#include "testfiles/temporaryfiles.h"
#include "testfiles/writerlock.h"

#include "quizfile/commands/commands.h"
#include "quizfile/commands/printedoutput.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/messagesink.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/model/keymatch.h"
#include "quizfile/model/pairreader.h"
#include "quizfile/model/recordtext.h"
#include "quizfile/model/utf8converter.h"

namespace quizfile {
namespace {

// The cast makes this a search for one char, in the form the text holds it: where char is signed,
// a byte above 127 is negative there.
bool HasUndefinedByte(std::string_view text) {
  return text.find(static_cast<char>(kUndefinedByte)) != std::string_view::npos;
}

// Both ends are included: 11 and 13 give "11 to 13", while 11 and 11 give just "11".
std::string Range(std::uint64_t first, std::uint64_t last) {
  if (first == last) return std::to_string(first);
  return Format(Tr("{} to {}"), {std::to_string(first), std::to_string(last)});
}

// Findings of one question, each prefixed by its number.
class QuestionFindings {
 public:
  explicit QuestionFindings(Report& report) : report_(report) {}

  void Question(std::uint64_t number, const testfiles::QuestionRecord& question) {
    number_ = number;
    const auto options = OptionTexts(question);
    // Part 0 is the question itself and part n is option n, hence the <= and the index less one:
    // with three options the loop runs from 0 to 3, and part 3 reads options[2].
    for (int part = 0; part <= static_cast<int>(options.size()); ++part) {
      const std::string_view text =
          part == 0 ? question.Question.View() : options[static_cast<std::size_t>(part - 1)];
      if (text.empty()) Say(Format(Tr("{} is empty"), {PartName(part)}));
      if (HasUndefinedByte(text)) {
        Say(Format(Tr("{} holds the byte 0x98, which Windows-1251 leaves undefined"),
                   {PartName(part)}));
      }
    }
  }

  // TheOne() is 0 when the key settles on no single option, and None() then tells a key that
  // matches nothing from one that matches several. The byte is looked for apart from that, so one
  // key can give two findings.
  void Key(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key) {
    const KeyMatch matching = MatchKey(question, key);
    if (matching.TheOne() == 0) {
      Say(Format(matching.None() ? Tr("{}: it can never be answered right") : Tr("{}: ambiguous"),
                 {KeyMatchProblem(matching)}));
    }
    if (HasUndefinedByte(key.CorrectAnswer.View())) {
      Say(Tr("the key holds the byte 0x98, which Windows-1251 leaves undefined"));
    }
  }

 private:
  void Say(const std::string& finding) {
    report_.Problem(0, Format(Tr("question {}: {}"), {std::to_string(number_), finding}));
  }

  // Held by reference, so the report must outlive this object; CheckOne declares it first.
  Report& report_;
  std::uint64_t number_ = 0;
};

// `both` is the number of complete pairs read, so the leftovers start at both + 1: after 10 pairs,
// 3 extra questions are "11 to 13". The conditions are tested one by one, and a test can get
// several of these findings.
void CheckTail(const PairReader& pair, const PairTail& tail, std::uint64_t both, Report& report) {
  if (pair.KeysMissing()) report.ProblemOf(pair.KeysName(), Tr("the key file is missing"));
  // With no key file every question lacks a key, so the one finding above stands for them all and
  // the range is left out.
  if (tail.extraQuestions > 0 && !pair.KeysMissing()) {
    report.ProblemOf(pair.QuestionsName(),
                     Format(tail.extraQuestions == 1 ? Tr("question {} has no key")
                                                     : Tr("questions {} have no key"),
                            {Range(both + 1, both + tail.extraQuestions)}));
  }
  if (tail.extraKeys > 0) {
    report.ProblemOf(pair.KeysName(), Format(tail.extraKeys == 1 ? Tr("key {} has no question")
                                                                 : Tr("keys {} have no question"),
                                             {Range(both + 1, both + tail.extraKeys)}));
  }
  if (tail.questionsPartial > 0) {
    report.ProblemOf(pair.QuestionsName(), Format(Tr("ends in a partial record of {} bytes"),
                                                  {std::to_string(tail.questionsPartial)}));
  }
  if (tail.keysPartial > 0) {
    report.ProblemOf(pair.KeysName(), Format(Tr("ends in a partial record of {} bytes"),
                                             {std::to_string(tail.keysPartial)}));
  }
}

std::size_t CheckOne(const std::string& testName, std::ostream& out) {
  PairReader pair(testName, true);
  Report report(testName, out);
  QuestionFindings findings(report);
  const testfiles::QuestionRecord* question = nullptr;
  const testfiles::AnswerKeyRecord* key = nullptr;
  std::uint64_t both = 0;
  while (pair.Next(question, key)) {
    // Counted before use, so questions are numbered from 1 and after the loop this is the number
    // of pairs.
    ++both;
    findings.Question(both, *question);
    findings.Key(*question, *key);
  }
  CheckTail(pair, pair.Finish(), both, report);
  return report.Problems();
}

// Files a killed import left in the folder of a test take room, sometimes a lot of it,
// and nothing but the next import there removes them. Another account's staged files
// and replace records are never acted on: whoever left them is named, so the folder's
// owner can ask them, or remove them.
std::size_t CheckFolder(const std::string& folder, std::ostream& out) {
  // What is found here counts like a fault in a test, so a test with nothing wrong in itself still
  // ends in status 1 when its folder holds such a file.
  Report report(folder, out);
  for (const std::string& file : testfiles::AbandonedTemporaries(folder)) {
    report.ProblemOf(file,
                     Tr("a temporary file an interrupted import left; the next import into this "
                        "folder removes it"));
  }
  for (const testfiles::ForeignFile& file : testfiles::ForeignTemporaries(folder)) {
    report.ProblemOf(file.file,
                     Format(Tr("a staged file of the account {}, which no program of yours "
                               "reads, moves or removes"),
                            {file.owner}));
  }
  for (const testfiles::ForeignFile& file : testfiles::ForeignLockFiles(folder)) {
    report.ProblemOf(file.file,
                     Format(Tr("a lock file the account {} made under another account's name, "
                               "which no program uses"),
                            {file.owner}));
  }
  for (const testfiles::ForeignFile& file : testfiles::ForeignRecords(folder)) {
    report.ProblemOf(file.file,
                     Format(Tr("a replace record of the account {}, which no program of yours "
                               "follows"),
                            {file.owner}));
  }
  return report.Problems();
}

}  // namespace

// The findings are check's data and go to `out`; a test that cannot be read is told
// as a message and does not keep the others from being checked.
int Check(const std::vector<std::string>& testNames, std::ostream& out) {
  std::size_t findings = 0;
  bool trouble = false;
  std::set<std::string> folders;
  for (const std::string& testName : testNames) {
    try {
      // If this throws, the problems counted so far in that test are not added, which does not
      // change the status: trouble outranks any count.
      findings += CheckOne(testName, out);
    } catch (const Trouble& error) {
      Messages().Failure(error);
      trouble = true;
    }
    // insert() reports true for a new folder only, so two tests in one folder have it looked
    // through once. This stands after the catch, so the folder is checked even when the test could
    // not be read.
    if (folders.insert(testfiles::FolderOf(testName)).second) {
      findings += CheckFolder(testfiles::FolderOf(testName), out);
    }
  }
  // Trouble is tested first: one unreadable test among others with findings gives 2, not 1.
  if (trouble) return kTroubleStatus;
  return findings > 0 ? kFindings : kAllWell;
}

namespace {

CommandRun CheckOptions(CLI::App& command) {
  // The option is bound to this vector, which is filled when the command line is parsed, after
  // this function has returned. The shared pointer held by the returned run keeps it alive until
  // then.
  auto tests = std::make_shared<std::vector<std::string>>();
  command.add_option("TEST", *tests, Tr("The tests (their questions files)"))->required();
  return [tests] { return PrintingTo(std::cout, [&] { return Check(*tests, std::cout); }); };
}

}  // namespace

Command CheckCommand() {
  return {"check", Marked("Report what is wrong with each test"), CheckOptions};
}

}  // namespace quizfile
