#include "testfiles/stagedtestpair.h"

#include <vector>

#include "testfiles/ioerror.h"
#include "testfiles/replaceintent.h"
#include "testfiles/temporaryfiles.h"
#include "testfiles/testfilepair.h"
#include "testfiles/writerlock.h"
#include "platform/fileservices.h"
#include "platform/terminationcleanup.h"

namespace testfiles {
namespace {

constexpr platform::WinError kNameTaken = winerrors::kFileExists;
constexpr int kNameAttempts = 16;
constexpr std::size_t kPendingBytes = 64 * 1024;

// The test's two names, held as an editor holds them, so that no editor takes either
// while the pair is replaced; released at the end of the commit whatever its outcome.
// Held elsewhere: IoError 33, the words a second editor gets.
class HeldTargets {
 public:
  void Hold(const std::string& target) { locks_.push_back(WriterLock::OnFile(target)); }

 private:
  std::vector<WriterLock> locks_;
};

}  // namespace

bool StagedTestPair::NameTaken(const std::string& testName) {
  return platform::NameTaken(testName) || platform::NameTaken(KeyFileName(testName));
}

StagedTestPair::~StagedTestPair() { Discard(); }

// Both temporary names share one random stem, each taken only if free, so no other file,
// and no link planted under the name, is ever opened. A name the programs could not
// open (empty, or too long for the key file's name) is refused as they refuse it.
void StagedTestPair::Begin(const std::string& testName) {
  if (testName.empty() || NameLength(testName) > TestFilePair::kMaxTestNameLength) {
    throw IoError(kPathNotFound);
  }
  Discard();
  committed_ = false;
  questions_.target = testName;
  keys_.target = KeyFileName(testName);
  // Alone in the folder, so that no other import probes a file between its creation and
  // its lock and takes it for abandoned.
  const WriterLock alone = WriterLock::OnFolderOf(testName);
  FinishPendingReplaces(FolderOf(testName));
  RemoveAbandonedTemporaries(FolderOf(testName));
  for (int attempt = 1;; ++attempt) {
    const std::string temporary = NewTemporaryName(testName);
    try {
      Create(questions_, temporary);
      Create(keys_, KeyFileName(temporary));
      return;
    } catch (const IoError& error) {
      Discard();
      if (error.Code() != kNameTaken || attempt == kNameAttempts) throw;
    }
  }
}

void StagedTestPair::Append(const QuestionRecord& question, const AnswerKeyRecord& key) {
  Write(questions_, &question, sizeof question);
  Write(keys_, &key, sizeof key);
}

// The staged files stay open and held to the end: their locks mark them as in use.
void StagedTestPair::Commit(bool replace) {
  Flush(questions_);
  Flush(keys_);
  {
    const WriterLock alone = WriterLock::OnFolderOf(questions_.target);
    // Once the folder is this import's, the signals that would end the process wait until
    // the staged names are let go, so that the handler never removes a staged file a
    // kept record still needs; while it waits for the folder, Ctrl-C still ends it.
    const platform::TerminationHeldBack heldBack;
    FinishPendingReplace(questions_.target);
    HeldTargets held;
    held.Hold(questions_.target);
    held.Hold(keys_.target);
    PutInPlace(replace);
    // Let go while the folder is still locked, so that the next replace waiting for the
    // lock finds the new pair free.
    committed_ = true;
    Discard();
  }
}

// The key file goes first: should the questions file then fail, the key file is moved
// back, so neither the old test nor the new one is ever left half in place. Between the
// two, the record says what the new pair is, so a kill there is finished by the next
// program.
void StagedTestPair::PutInPlace(bool replace) {
  const std::string record = RecordReplace(questions_.target, questions_.temporary,
                                           platform::HandleIdentity(questions_.handle),
                                           platform::HandleIdentity(keys_.handle));
  bool keysExchanged = false;
  try {
    MoveIntoPlace(keys_, replace, keysExchanged);
  } catch (const IoError&) {
    DropReplaceRecord(record);
    throw;
  }
  bool questionsExchanged = false;
  try {
    MoveIntoPlace(questions_, replace, questionsExchanged);
  } catch (const IoError&) {
    // Should the key file not go back either, the record and the staged files stay, and
    // the next program to come to the test puts the new pair in place whole.
    if (MoveBack(keys_, keysExchanged)) {
      DropReplaceRecord(record);
    } else {
      committed_ = true;
    }
    throw;
  }
  const platform::WinError named = platform::FlushFolderOf(questions_.target);
  DropReplaceRecord(record);
  // After an exchange the temporary names hold the replaced files.
  if (keysExchanged) platform::DeleteFile(keys_.temporary);
  if (questionsExchanged) platform::DeleteFile(questions_.temporary);
  if (named != platform::kNoError) throw IoError(named);
}

void StagedTestPair::Discard() noexcept {
  for (Staged* file : {&questions_, &keys_}) {
    if (file->handle != kNoHandle) platform::CloseFile(file->handle);
    file->handle = kNoHandle;
    file->pending.clear();
    if (!committed_ && !file->temporary.empty()) platform::DeleteFile(file->temporary);
    platform::ForgetOnTermination(file->temporary);
    file->temporary.clear();
    // Only once the name is gone, so that no sweep finds it unheld.
    file->inUse.Release();
  }
}

void StagedTestPair::Create(Staged& file, const std::string& temporary) {
  file.temporary = temporary;
  const platform::OpenResult result = platform::OpenFile(
      file.temporary, platform::Access::ReadWrite, platform::Disposition::CreateNew);
  if (result.error != platform::kNoError) {
    file.temporary.clear();
    throw IoError(result.error);
  }
  file.handle = result.handle;
  platform::RemoveOnTermination(file.temporary);
  file.inUse = WriterLock::OnFile(file.temporary);
}

// Nothing of the staged pair is in place before Commit, so records may wait in a block:
// a million questions then cost a few hundred writes, not two million.
void StagedTestPair::Write(Staged& file, const void* bytes, std::size_t size) {
  if (file.handle == kNoHandle) throw IoError(kAccessDenied);
  file.pending.append(static_cast<const char*>(bytes), size);
  if (file.pending.size() >= kPendingBytes) WritePending(file);
}

// A write the system cuts short is written on from where it stopped, so that the
// refusal that cut it (a full disk, a file-size limit) is the one reported.
void StagedTestPair::WritePending(Staged& file) {
  std::string_view rest = file.pending;
  while (!rest.empty()) {
    const auto size = static_cast<std::uint32_t>(rest.size());
    const platform::TransferResult result = platform::WriteFile(file.handle, rest.data(), size);
    if (result.error != platform::kNoError) {
      file.pending.clear();
      throw IoError(result.error);
    }
    if (result.bytes == 0) {
      file.pending.clear();
      throw IoError(kDiskFull);
    }
    rest.remove_prefix(result.bytes);
  }
  file.pending.clear();
}

void StagedTestPair::Flush(Staged& file) {
  if (file.handle == kNoHandle) throw IoError(kFileNotOpen);
  if (!file.pending.empty()) WritePending(file);
  const platform::WinError flushed = platform::FlushFile(file.handle);
  if (flushed != platform::kNoError) throw IoError(flushed);
}

// An exchange replaces in one step and keeps the old file under the temporary name
// until the whole pair is in place.
// A folder under the name is no test to replace: the exchange would swap it in whole.
void StagedTestPair::MoveIntoPlace(const Staged& file, bool replace, bool& exchanged) {
  exchanged = false;
  if (platform::IsFolder(file.target)) throw IoError(kAccessDenied);
  if (replace && platform::NameTaken(file.target)) {
    const platform::WinError error = platform::ExchangeNames(file.temporary, file.target);
    if (error != platform::kNoError) throw IoError(error);
    exchanged = true;
    return;
  }
  const platform::WinError error = platform::RenameNoReplace(file.temporary, file.target);
  if (error != platform::kNoError) throw IoError(error);
}

bool StagedTestPair::MoveBack(const Staged& file, bool exchanged) noexcept {
  if (exchanged) return platform::ExchangeNames(file.temporary, file.target) == platform::kNoError;
  return platform::RenameNoReplace(file.target, file.temporary) == platform::kNoError;
}

}  // namespace testfiles
