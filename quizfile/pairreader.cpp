/*
 * Reads a test's question file and key file in step, one record from each per Next. When Next
 * returns false, Finish reads whatever remains in either file and reports the surplus and partial
 * bytes. The two ended flags carry between these calls and stop a file from being read again after
 * its end.
 */
#include "quizfile/pairreader.h"

#include <span>

#include "common/testfilepair.h"
#include "quizfile/trouble.h"

namespace quizfile {
namespace {

template <typename Record>
std::span<std::byte> BytesOf(Record& record) {
  return std::as_writable_bytes(std::span<Record, 1>(&record, 1));
}

}  // namespace

PairReader::PairReader(const std::string& testName, bool keysOptional)
    : questionsName_(testName), keysName_(quiz::KeyFileName(testName)) {
  AboutFile(questionsName_, [&] { questions_.Open(questionsName_, sizeof(quiz::QuestionRecord)); });
  try {
    keys_.Open(keysName_, sizeof(quiz::AnswerKeyRecord));
  } catch (const quiz::IoError& error) {
    if (!keysOptional || error.Code() != quiz::kFileNotFound) throw Trouble(keysName_, error.Message());
    keysMissing_ = true;
    // Marking the keys as ended keeps NextKey from reading a file that was never opened.
    keysEnded_ = true;
  }
}

bool PairReader::Next(quiz::QuestionRecord& question, quiz::AnswerKeyRecord& key) {
  if (!NextQuestion(question)) return false;
  return NextKey(key);
}

// A question read by Next whose key was missing counts among the extra questions.
PairTail PairReader::Finish() {
  PairTail tail;
  quiz::QuestionRecord question{};
  quiz::AnswerKeyRecord key{};
  // With three questions and one key, the second Next takes question 2 and finds no key; this
  // counts it, the loop adds question 3, and extraQuestions is 2.
  if (keysEnded_ && !questionsEnded_) ++tail.extraQuestions;
  while (NextQuestion(question)) ++tail.extraQuestions;
  while (NextKey(key)) ++tail.extraKeys;
  tail.questionsPartial = questions_.PartialBytes();
  tail.keysPartial = keys_.PartialBytes();
  return tail;
}

bool PairReader::NextQuestion(quiz::QuestionRecord& question) {
  if (questionsEnded_) return false;
  questionsEnded_ = !AboutFile(questionsName_, [&] { return questions_.Next(BytesOf(question)); });
  return !questionsEnded_;
}

bool PairReader::NextKey(quiz::AnswerKeyRecord& key) {
  if (keysEnded_) return false;
  keysEnded_ = !AboutFile(keysName_, [&] { return keys_.Next(BytesOf(key)); });
  return !keysEnded_;
}

}  // namespace quizfile
