#include "testfiles/testfilepair.h"

#include <algorithm>
#include <span>

#include "testfiles/ioerror.h"
#include "testfiles/replaceintent.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

// A name whose file keeps being removed and made anew between opening and lock is given
// up after this many rounds, as held by another editor.
constexpr int kOpenAttempts = 8;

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
// key file of "a" is the questions file of "a_1"), and the other way round. The pair given
// up goes to the disk first (flushing writes nothing new), and its key file is let go
// when it is the new questions file, so that this window's own test is not taken for
// another editor's.
void TestFilePair::Create(const std::string& testName) {
  RequireFittingTestName(testName);
  Flush();
  // A replace cut short must not finish later over the test written now.
  FinishPendingReplaceOf(testName);
  if (keys_.IsOpen() && keys_.IsNamed(testName)) CloseQuietly(keys_);
  created_ = true;
  appended_ = 0;
  inStep_ = true;
  OpenHeld(questions_, testName, kQuestionRecordSize);
  try {
    OpenHeld(keys_, KeyFileName(testName), kKeyRecordSize);
  } catch (const IoError&) {
    questions_.Abandon();
    throw;
  }
  EmptyBoth();
  const platform::WinError named = platform::FlushFolderOf(testName);
  if (named != platform::kNoError) throw IoError(named);
}

// Losing the race for a file is the refusal 33 and nothing else: the file stays with the
// editor that locked it. A file that lost its name before the lock was taken is opened
// again under the name, a bounded number of times.
void TestFilePair::OpenHeld(RecordFile& file, const std::string& name, std::uint32_t recordSize) {
  for (int attempt = 1;; ++attempt) {
    file.OpenForWriting(name, recordSize);
    bool held = false;
    try {
      held = file.Lock();
    } catch (const IoError&) {
      file.Abandon();
      throw;
    }
    if (held) return;
    if (attempt == kOpenAttempts) throw IoError(kLockViolation);
  }
}

void TestFilePair::Flush() {
  if (!created_) return;
  for (RecordFile* file : {&questions_, &keys_}) {
    if (file->IsOpen()) file->Flush();
  }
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
// and takes no lock, on the files or on the folder: anyone who may read them could hold
// one. Instead the pair is opened again whenever a replace moved a file between the two
// openings, so the runner reads the old pair or the new one, whole. A replace cut short
// is finished first where the folder is free, or, where it cannot be (a read-only
// medium), its new pair is read from where it lies.
void TestFilePair::Open(const std::string& testName) {
  RequireFittingTestName(testName);
  created_ = false;
  appended_ = 0;
  inStep_ = true;
  FinishPendingReplaceIfFree(testName);
  for (int attempt = 1;; ++attempt) {
    if (OpenWhereThePairLies(testName)) return;
    if (attempt == kSteadyOpenAttempts) throw IoError(kFolderBusy);
  }
}

// Whether both files opened are the pair `testName` has now. A file gone between the look
// and its opening was moved by a replace that finished meanwhile, and the pair is looked
// for again; one missing where the pair still lies is missing.
bool TestFilePair::OpenWhereThePairLies(const std::string& testName) {
  const FilesToRead files = FilesToReadOf(testName);
  try {
    questions_.OpenExisting(files.questions, kQuestionRecordSize, RecordFile::Access::ReadOnly);
    keys_.OpenExisting(files.keys, kKeyRecordSize, RecordFile::Access::ReadOnly);
  } catch (const IoError& error) {
    if (error.Code() != kFileNotFound || FilesToReadOf(testName) == files) throw;
    CloseQuietly(questions_);
    return false;
  }
  if (FilesToReadOf(testName) == files && questions_.IsReachedBy(files.questions) &&
      keys_.IsReachedBy(files.keys)) {
    return true;
  }
  questions_.Close();
  keys_.Close();
  return false;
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

void TestFilePair::ReadAt(std::uint64_t index, QuestionRecord& question, AnswerKeyRecord& key) {
  questions_.SeekToRecord(index);
  keys_.SeekToRecord(index);
  ReadNext(question, key);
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

std::uint64_t TestFilePair::WholePairs() const {
  return std::min(questions_.WholeRecords(), keys_.WholeRecords());
}

}  // namespace testfiles
