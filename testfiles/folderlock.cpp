/*
 * Holds a folder's lock handle for the object's lifetime, waiting for it in the constructor.
 */
#include "testfiles/folderlock.h"

#include "testfiles/ioerror.h"
#include "platform/fileservices.h"

namespace testfiles {

FolderLock::FolderLock(const std::string& testName, std::chrono::milliseconds wait)
    : handle_(platform::kInvalidHandle) {
  const platform::FolderLockResult locked = platform::LockFolderOf(testName, wait);
  // A throw here skips the destructor, so no handle is closed.
  if (locked.busy) throw IoError(kFolderBusy);
  handle_ = locked.handle;
}

FolderLock::~FolderLock() {
  if (handle_ != platform::kInvalidHandle) platform::CloseFile(handle_);
}

}  // namespace testfiles
