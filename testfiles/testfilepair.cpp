#include "testfiles/testfilepair.h"

#include <span>

#include "testfiles/ioerror.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

// Checked before either file is touched: the key file's name must fit as well.
void RequireFittingTestName(const std::string& testName) {
  if (NameLength(testName) > TestFilePair::kMaxTestNameLength) throw IoError(kPathNotFound);
}

// Undoes a failed or short write; says whether the file is as it was. When the cut itself
// is refused the caller still reports the write's own failure, which is what the user
// needs to see.
bool CutBackQuietly(RecordFile& file, std::uint64_t length) {
  if (!file.IsOpen()) return true;
  try {
    file.CutBackTo(length);
  } catch (const IoError&) {
    return false;
  }
  return true;
}

void CloseQuietly(RecordFile& file) {
  try {
    file.Close();
  } catch (const IoError&) {
  }
}

// A file that was written goes to the disk before it is let go, and is let go even when
// that fails.
void FlushAndClose(RecordFile& file) {
  if (file.IsOpen()) {
    try {
      file.Flush();
    } catch (const IoError&) {
      CloseQuietly(file);
      throw;
    }
  }
  file.Close();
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

// The locks come before any cut, so a second editor empties nothing; the key file is
// opened before either is cut, so a key file that may not be written leaves the test
// whole. The key file is locked too, since it can be another test's questions file (the
// key file of "a" is the questions file of "a_1"), and the other way round.
void TestFilePair::Create(const std::string& testName) {
  RequireFittingTestName(testName);
  created_ = true;
  appended_ = 0;
  inStep_ = true;
  questions_.OpenForWriting(testName, kQuestionRecordSize);
  try {
    questions_.Lock();
  } catch (const IoError&) {
    // The key file is not bound yet: an earlier test's stays as it is.
    questions_.Abandon();
    throw;
  }
  try {
    keys_.OpenForWriting(KeyFileName(testName), kKeyRecordSize);
    keys_.Lock();
  } catch (const IoError&) {
    keys_.Abandon();
    questions_.Abandon();
    throw;
  }
  EmptyBoth();
}

void TestFilePair::EmptyBoth() {
  try {
    questions_.CutBackTo(0);
    keys_.CutBackTo(0);
  } catch (const IoError&) {
    inStep_ = false;
    throw;
  }
  questions_.Flush();
  keys_.Flush();
}

// The runner only reads, so a test on a read-only file or medium can still be taken,
// and takes no lock, so students take a test while its teacher adds to it.
void TestFilePair::Open(const std::string& testName) {
  RequireFittingTestName(testName);
  created_ = false;
  appended_ = 0;
  inStep_ = true;
  questions_.OpenExisting(testName, kQuestionRecordSize, RecordFile::Access::ReadOnly);
  keys_.OpenExisting(KeyFileName(testName), kKeyRecordSize, RecordFile::Access::ReadOnly);
}

// All or nothing: a question without its key (or a partial record) would put every
// later record of the pair out of step.
void TestFilePair::Append(const QuestionRecord& question, const AnswerKeyRecord& key) {
  if (!inStep_) BringBackInStep();
  const std::uint64_t questionsLength = questions_.Position();
  const std::uint64_t keysLength = keys_.Position();
  try {
    questions_.WriteRecord(BytesOf(question));
  } catch (const IoError&) {
    inStep_ = CutBackQuietly(questions_, questionsLength);
    throw;
  }
  try {
    keys_.WriteRecord(BytesOf(key));
  } catch (const IoError&) {
    const bool keysBack = CutBackQuietly(keys_, keysLength);
    const bool questionsBack = CutBackQuietly(questions_, questionsLength);
    inStep_ = keysBack && questionsBack;
    throw;
  }
  ++appended_;
}

// Bytes a failed append left behind would shift every later record, so both files go
// back to the end of the records appended in step before anything more is written.
void TestFilePair::BringBackInStep() {
  try {
    questions_.CutBackTo(appended_ * kQuestionRecordSize);
    keys_.CutBackTo(appended_ * kKeyRecordSize);
  } catch (const IoError&) {
    throw IoError(kFilesOutOfStep);
  }
  inStep_ = true;
}

void TestFilePair::ReadNext(QuestionRecord& question, AnswerKeyRecord& key) {
  questions_.ReadRecord(BytesOf(question));
  keys_.ReadRecord(BytesOf(key));
}

void TestFilePair::Close() {
  if (!created_) {
    questions_.Close();
    keys_.Close();
    return;
  }
  FlushAndClose(questions_);
  FlushAndClose(keys_);
}

}  // namespace testfiles
