#include "quizfile/model/pairreader.h"

#include <algorithm>

#include "testfiles/ioerror.h"
#include "testfiles/replaceintent.h"
#include "testfiles/testfilepair.h"
#include "quizfile/messages/trouble.h"

namespace quizfile {
namespace {

// The records are arrays of bytes, aligned to one byte: their bytes in the reader's
// block are the records.
template <typename Record>
const Record* AsRecord(std::span<const std::byte> bytes) {
  return bytes.empty() ? nullptr : reinterpret_cast<const Record*>(bytes.data());
}

}  // namespace

// As the runner opens a test: an import cut short is finished first where the folder is
// free, and the pair is opened again should a replace move a file between the openings.
// No lock is taken: anyone who may read the folder could hold it.
PairReader::PairReader(const std::string& testName, bool keysOptional)
    : questionsName_(testName), keysName_(testfiles::KeyFileName(testName)) {
  testfiles::FinishPendingReplaceIfFree(testName);
  for (int attempt = 1;; ++attempt) {
    const testfiles::FilesToRead files = testfiles::FilesToReadOf(testName);
    if (OpenBoth(testName, files, keysOptional) && testfiles::FilesToReadOf(testName) == files)
      return;
    if (attempt == testfiles::kSteadyOpenAttempts) {
      throw Trouble(questionsName_, testfiles::IoErrorMessage(testfiles::kFolderBusy));
    }
  }
}

// Whether both names still lead to the files opened. A file gone between the look and its
// opening was moved by a replace that finished meanwhile: not opened, so the pair is
// looked for again.
bool PairReader::OpenBoth(const std::string& testName, const testfiles::FilesToRead& files,
                          bool keysOptional) {
  const auto moved = [&](const testfiles::IoError& error) {
    return error.Code() == testfiles::kFileNotFound && testfiles::FilesToReadOf(testName) != files;
  };
  try {
    questions_.Open(files.questions, testfiles::kQuestionRecordSize);
  } catch (const testfiles::IoError& error) {
    if (moved(error)) return false;
    throw Trouble(questionsName_, error.Message());
  }
  keysMissing_ = false;
  keysEnded_ = false;
  try {
    keys_.Open(files.keys, testfiles::kKeyRecordSize);
  } catch (const testfiles::IoError& error) {
    if (moved(error)) return false;
    if (!keysOptional || error.Code() != testfiles::kFileNotFound)
      throw Trouble(keysName_, error.Message());
    keysMissing_ = true;
    keysEnded_ = true;
    return questions_.IsReachedBy(files.questions);
  }
  return questions_.IsReachedBy(files.questions) && keys_.IsReachedBy(files.keys);
}

bool PairReader::Next(const testfiles::QuestionRecord*& question,
                      const testfiles::AnswerKeyRecord*& key) {
  question = NextQuestion();
  if (question == nullptr) return false;
  key = NextKey();
  return key != nullptr;
}

// A question read by Next whose key was missing counts among the extra questions.
PairTail PairReader::Finish() {
  PairTail tail;
  if (keysEnded_ && !questionsEnded_) ++tail.extraQuestions;
  while (NextQuestion() != nullptr) ++tail.extraQuestions;
  while (NextKey() != nullptr) ++tail.extraKeys;
  tail.questionsPartial = questions_.PartialBytes();
  tail.keysPartial = keys_.PartialBytes();
  return tail;
}

PairTail PairReader::TailByLength() const {
  const std::uint64_t questions = questions_.LengthAtOpen() / testfiles::kQuestionRecordSize;
  const std::uint64_t keys = keys_.LengthAtOpen() / testfiles::kKeyRecordSize;
  PairTail tail;
  tail.extraQuestions = questions - std::min(questions, keys);
  tail.extraKeys = keys - std::min(questions, keys);
  tail.questionsPartial =
      static_cast<std::uint32_t>(questions_.LengthAtOpen() % testfiles::kQuestionRecordSize);
  tail.keysPartial = static_cast<std::uint32_t>(keys_.LengthAtOpen() % testfiles::kKeyRecordSize);
  return tail;
}

const testfiles::QuestionRecord* PairReader::NextQuestion() {
  if (questionsEnded_) return nullptr;
  const auto* question = AboutFile(
      questionsName_, [&] { return AsRecord<testfiles::QuestionRecord>(questions_.Next()); });
  questionsEnded_ = question == nullptr;
  return question;
}

const testfiles::AnswerKeyRecord* PairReader::NextKey() {
  if (keysEnded_) return nullptr;
  const auto* key =
      AboutFile(keysName_, [&] { return AsRecord<testfiles::AnswerKeyRecord>(keys_.Next()); });
  keysEnded_ = key == nullptr;
  return key;
}

}  // namespace quizfile
