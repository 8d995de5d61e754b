#include "testfiles/stagedtestpair.h"

#include <filesystem>
#include <random>

#include "testfiles/ioerror.h"
#include "testfiles/testfilepair.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

constexpr platform::WinError kNameTaken = winerrors::kFileExists;
constexpr int kNameAttempts = 16;
constexpr std::size_t kPendingBytes = 64 * 1024;

// A hidden name of its own in the target's folder, so that a long test name does not
// make a temporary name too long for the system.
std::string RandomTemporaryName(const std::string& testName) {
  static std::mt19937 generator{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name = ".quizfile-";
  for (int i = 0; i < 8; ++i) name.push_back(kLetters[pick(generator)]);
  return (std::filesystem::path(testName).parent_path() / name).string();
}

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
  for (int attempt = 1;; ++attempt) {
    const std::string temporary = RandomTemporaryName(testName);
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

// The key file goes first: should the questions file then fail, the key file is moved
// back, so neither the old test nor the new one is ever left half in place.
void StagedTestPair::Commit(bool replace) {
  FlushAndClose(questions_);
  FlushAndClose(keys_);
  bool keysExchanged = false;
  MoveIntoPlace(keys_, replace, keysExchanged);
  bool questionsExchanged = false;
  try {
    MoveIntoPlace(questions_, replace, questionsExchanged);
  } catch (const IoError&) {
    MoveBack(keys_, keysExchanged);
    throw;
  }
  // After an exchange the temporary names hold the replaced files.
  if (keysExchanged) platform::DeleteFile(keys_.temporary);
  if (questionsExchanged) platform::DeleteFile(questions_.temporary);
  committed_ = true;
}

void StagedTestPair::Discard() noexcept {
  for (Staged* file : {&questions_, &keys_}) {
    if (file->handle != kNoHandle) platform::CloseFile(file->handle);
    file->handle = kNoHandle;
    file->pending.clear();
    if (!committed_ && !file->temporary.empty()) platform::DeleteFile(file->temporary);
    file->temporary.clear();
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
}

// Nothing of the staged pair is in place before Commit, so records may wait in a block:
// a million questions then cost a few hundred writes, not two million.
void StagedTestPair::Write(Staged& file, const void* bytes, std::size_t size) {
  if (file.handle == kNoHandle) throw IoError(kAccessDenied);
  file.pending.append(static_cast<const char*>(bytes), size);
  if (file.pending.size() >= kPendingBytes) WritePending(file);
}

void StagedTestPair::WritePending(Staged& file) {
  const auto size = static_cast<std::uint32_t>(file.pending.size());
  const platform::TransferResult result = platform::WriteFile(file.handle, file.pending.data(), size);
  file.pending.clear();
  if (result.error != platform::kNoError) throw IoError(result.error);
  if (result.bytes < size) throw IoError(kDiskFull);
}

void StagedTestPair::FlushAndClose(Staged& file) {
  if (file.handle == kNoHandle) throw IoError(kFileNotOpen);
  if (!file.pending.empty()) WritePending(file);
  const platform::WinError flushed = platform::FlushFile(file.handle);
  const int handle = file.handle;
  file.handle = kNoHandle;
  const platform::WinError closed = platform::CloseFile(handle);
  if (flushed != platform::kNoError) throw IoError(flushed);
  if (closed != platform::kNoError) throw IoError(closed);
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

void StagedTestPair::MoveBack(const Staged& file, bool exchanged) noexcept {
  if (exchanged) {
    platform::ExchangeNames(file.temporary, file.target);
    return;
  }
  platform::RenameNoReplace(file.target, file.temporary);
}

}  // namespace testfiles
