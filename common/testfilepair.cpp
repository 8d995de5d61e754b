#include "common/testfilepair.h"

#include <span>

#include "common/ioerror.h"
#include "platform/fileservices.h"

namespace common {
namespace {

constexpr std::uint32_t kQuestionSize = sizeof(QuestionRecord);
constexpr std::uint32_t kKeySize = sizeof(AnswerKeyRecord);

// Checked before either file is touched: the key file's name must fit as well.
void RequireFittingTestName(const std::string& testName) {
  if (NameLength(testName) > TestFilePair::kMaxTestNameLength) throw IoError(kInvalidFilename);
}

// Undoes a failed or short write. When the cut itself is refused the caller still
// reports the write's own failure, which is what the user needs to see.
void CutBackQuietly(RecordFile& file, std::uint64_t length) {
  if (!file.IsOpen()) return;
  try {
    file.CutBackTo(length);
  } catch (const IoError&) {
  }
}

template <typename Record>
std::span<const std::byte> BytesOf(const Record& record) {
  return std::as_bytes(std::span<const Record, 1>(&record, 1));
}

template <typename Record>
std::span<std::byte> BytesOf(Record& record) {
  return std::as_writable_bytes(std::span<Record, 1>(&record, 1));
}

}  // namespace

std::string KeyFileName(const std::string& testName) { return testName + "_1"; }

bool TestFilesExist(const std::string& testName) {
  return platform::FileExists(testName) || platform::FileExists(KeyFileName(testName));
}

void TestFilePair::Create(const std::string& testName) {
  RequireFittingTestName(testName);
  questions_.CreateEmpty(testName, kQuestionSize);
  keys_.CreateEmpty(KeyFileName(testName), kKeySize);
}

// The runner only reads, so a test on a read-only file or medium can still be taken.
void TestFilePair::Open(const std::string& testName) {
  RequireFittingTestName(testName);
  questions_.OpenExisting(testName, kQuestionSize, RecordFile::Access::ReadOnly);
  keys_.OpenExisting(KeyFileName(testName), kKeySize, RecordFile::Access::ReadOnly);
}

// All or nothing: a question without its key (or a partial record) would put every
// later record of the pair out of step.
void TestFilePair::Append(const QuestionRecord& question, const AnswerKeyRecord& key) {
  const std::uint64_t questionsLength = questions_.Position();
  const std::uint64_t keysLength = keys_.Position();
  try {
    questions_.WriteRecord(BytesOf(question));
  } catch (const IoError&) {
    CutBackQuietly(questions_, questionsLength);
    throw;
  }
  try {
    keys_.WriteRecord(BytesOf(key));
  } catch (const IoError&) {
    CutBackQuietly(keys_, keysLength);
    CutBackQuietly(questions_, questionsLength);
    throw;
  }
}

void TestFilePair::ReadNext(QuestionRecord& question, AnswerKeyRecord& key) {
  questions_.ReadRecord(BytesOf(question));
  keys_.ReadRecord(BytesOf(key));
}

void TestFilePair::Close() {
  questions_.Close();
  keys_.Close();
}

}  // namespace common
