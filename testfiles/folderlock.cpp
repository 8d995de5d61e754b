#include "testfiles/folderlock.h"

#include "platform/fileservices.h"

namespace testfiles {

FolderLock::FolderLock(const std::string& testName, Kind kind)
    : handle_(platform::LockFolderOf(testName, kind == Kind::Shared
                                                   ? platform::FolderLock::Shared
                                                   : platform::FolderLock::Exclusive)) {}

FolderLock::~FolderLock() {
  if (handle_ != platform::kInvalidHandle) platform::CloseFile(handle_);
}

}  // namespace testfiles
