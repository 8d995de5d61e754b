/*
 * Takes and frees the locks of writers, each a slot in a folder's lock file: a fixed slot for the
 * folder, or one derived from a file's name. Take opens the lock file and locks the slot; the
 * WriterLock factories throw on its refusal or drop it, then wrap the handle. The WriterLock owns
 * that handle, and closing it is what lets the slot go.
 */
#include "testfiles/writerlock.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "testfiles/ioerror.h"
#include "testfiles/temporaryfiles.h"
#include "platform/account.h"
#include "platform/fileservices.h"
#include "platform/writerlocks.h"

namespace testfiles {
namespace {

// The lock file's handle with `slot` locked; none (and no refusal) where the folder has no
// lock file for this account; the refusal 33 while another writer holds the slot.
struct Taken {
  int handle = platform::kInvalidHandle;
  platform::WinError refusal = platform::kNoError;
};

Taken Take(const std::string& folder, std::uint64_t slot, platform::LockFileUse use,
           std::chrono::milliseconds wait) {
  const int locks = platform::OpenWriterLocks(folder, use);
  if (locks == platform::kInvalidHandle) return {};
  const platform::WinError error = platform::LockSlot(locks, slot, wait);
  if (error == platform::kNoError) return {locks, platform::kNoError};
  // Taken has no destructor, so the handle is closed here for either kind of failure; otherwise it
  // would leak.
  platform::CloseFile(locks);
  // A file system without such locks leaves the writer as one without a lock file.
  if (error != kLockViolation) return {};
  return {platform::kInvalidHandle, error};
}

}  // namespace

WriterLock WriterLock::OnFolderOf(const std::string& testName, std::chrono::milliseconds wait) {
  const Taken taken =
      Take(FolderOf(testName), platform::kFolderSlot, platform::LockFileUse::MakeWhenMissing, wait);
  // Take refuses only with kLockViolation, so a refusal here means the slot stayed held for the
  // whole wait.
  if (taken.refusal != platform::kNoError) throw IoError(kFolderBusy);
  // Take's empty result passes straight into the constructor, so kNoHandle must equal
  // platform::kInvalidHandle, or Held() would report a lock that was never taken.
  return WriterLock(taken.handle);
}

WriterLock WriterLock::OnFolderIfFree(const std::string& testName) noexcept {
  try {
    return WriterLock(Take(FolderOf(testName), platform::kFolderSlot,
                           platform::LockFileUse::ExistingOnly, std::chrono::milliseconds(0))
                          .handle);
  } catch (...) {
    return {};
  }
}

WriterLock WriterLock::OnFile(const std::string& name) {
  const Taken taken = Take(FolderOf(name), platform::NameSlot(name),
                           platform::LockFileUse::MakeWhenMissing, std::chrono::milliseconds(0));
  if (taken.refusal != platform::kNoError) throw IoError(taken.refusal);
  return WriterLock(taken.handle);
}

WriterLock::~WriterLock() { Release(); }

WriterLock::WriterLock(WriterLock&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
  // Without this test, moving a lock onto itself would close its own handle and lose the lock.
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

void WriterLock::Release() noexcept {
  if (handle_ != kNoHandle) platform::CloseFile(handle_);
  handle_ = kNoHandle;
}

std::vector<ForeignFile> ForeignLockFiles(const std::string& folder) {
  std::vector<ForeignFile> foreign;
  for (const std::string& name : platform::NamesInFolder(folder)) {
    const std::optional<std::uint32_t> account = platform::WriterLocksAccount(name);
    if (!account) continue;
    const std::string path = InFolder(folder, name);
    const platform::NameState facts = platform::FactsOf(path);
    // The account read from the file's name is compared with the real owner; a match is an
    // ordinary lock file and is left out.
    if (facts.exists && facts.owner != *account) {
      const std::string other = platform::OwnerIfOther(path);
      foreign.push_back({path, other.empty() ? platform::OwnerLogin(path) : other});
    }
  }
  return foreign;
}

bool HeldByWriter(const std::string& name) {
  const int locks = platform::OpenWriterLocks(FolderOf(name), platform::LockFileUse::ExistingOnly);
  if (locks == platform::kInvalidHandle) return true;
  // Asks about the slot that OnFile locks, so both must be given the same name for a file.
  const bool held = platform::SlotHeldElsewhere(locks, platform::NameSlot(name));
  platform::CloseFile(locks);
  return held;
}

}  // namespace testfiles
