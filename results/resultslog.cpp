#include "results/resultslog.h"

#include "platform/account.h"
#include "platform/fileservices.h"
#include "platform/ownedhandle.h"
#include "platform/writerlocks.h"
#include "results/attemptcsv.h"

namespace results {
namespace {

// A login that could leave the folder or name no file is not made a file name.
bool FitsFileName(const std::string& login) {
  return !login.empty() && login != "." && login != ".." && login.find('/') == std::string::npos;
}

class OpenLog {
 public:
  explicit OpenLog(platform::FileHandle handle) : handle_(handle) {}
  ~OpenLog() {
    if (handle_ != platform::kInvalidHandle) platform::CloseFile(handle_);
  }
  OpenLog(const OpenLog&) = delete;
  OpenLog& operator=(const OpenLog&) = delete;

  platform::FileHandle Handle() const { return handle_; }
  platform::WinError Close() {
    const platform::WinError error = platform::CloseFile(handle_);
    handle_ = platform::kInvalidHandle;
    return error;
  }

 private:
  platform::FileHandle handle_;
};

// Writes all of `text`; a system that takes part of it and then nothing is a full disk.
platform::WinError WriteAll(platform::FileHandle handle, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const platform::TransferResult result = platform::WriteFile(
        handle, text.data() + written, static_cast<std::uint32_t>(text.size() - written));
    if (result.error != platform::kNoError) return result.error;
    if (result.bytes == 0) return kDiskFull;
    written += result.bytes;
  }
  return platform::kNoError;
}

// The student's own lock on the file: a byte of the folder's lock file, which in a drop
// box is the student's alone (platform/writerlocks.h), so neither a classmate nor a
// teacher who reads the file can hold it. Where the folder offers none, the file itself.
platform::WinError LockForAppend(const std::string& file, platform::FileHandle log,
                                 platform::FileHandle locks, std::chrono::milliseconds wait) {
  if (locks == platform::kInvalidHandle) return platform::LockFileWaiting(log, wait);
  return platform::LockSlot(locks, platform::NameSlot(file), wait);
}

}  // namespace

NotSaved::NotSaved(std::int32_t code, std::string file)
    : std::runtime_error("attempt not saved in " + file + ": " + std::to_string(code)),
      code_(code),
      file_(std::move(file)) {}

Student CurrentStudent() {
  platform::Account account = platform::CurrentAccount();
  return {std::move(account.login), std::move(account.fullName), platform::ComputerName()};
}

std::string OwnerLogin(const std::string& file) { return platform::OwnerLogin(file); }

std::string ResultsFileName(const std::string& folder, const std::string& login) {
  return folder + "/" + login + ".csv";
}

// Under the lock the file's length says whether it is new, whoever created it; a line
// that did not go in whole, or not onto the disk, is cut away again, so the file never
// holds a torn line nor one the student was told was lost.
void AppendAttempt(const std::string& folder, Attempt attempt, std::chrono::milliseconds lockWait) {
  Student student = CurrentStudent();
  attempt.login = std::move(student.login);
  attempt.fullName = std::move(student.fullName);
  attempt.computer = std::move(student.computer);
  const std::string file = ResultsFileName(folder, attempt.login);
  if (!FitsFileName(attempt.login)) throw NotSaved(kLoginUnfitForName, file);

  const platform::OpenResult opened = platform::OpenForAppend(file);
  if (opened.error != platform::kNoError) throw NotSaved(opened.error, file);
  OpenLog log(opened.handle);
  const platform::OwnedHandle locks(
      platform::OpenWriterLocks(folder, platform::LockFileUse::MakeWhenMissing));
  if (const platform::WinError error = LockForAppend(file, log.Handle(), locks.get(), lockWait)) {
    throw NotSaved(error, file);
  }
  const platform::LengthResult before = platform::FileLength(log.Handle());
  if (before.error != platform::kNoError) throw NotSaved(before.error, file);

  std::string text = before.length == 0 ? std::string(kHeaderLine) : std::string();
  text += AttemptLine(attempt);
  platform::WinError error = WriteAll(log.Handle(), text);
  if (error == platform::kNoError) error = platform::FlushFile(log.Handle());
  if (error != platform::kNoError) {
    platform::TruncateFile(log.Handle(), before.length);
    throw NotSaved(error, file);
  }
  if (const platform::WinError closing = log.Close()) throw NotSaved(closing, file);
}

}  // namespace results
