// A file handle closed when its owner goes, for code that opens a file and may leave early.
#pragma once

#include "platform/fileservices.h"

namespace platform {

class OwnedHandle {
 public:
  explicit OwnedHandle(FileHandle handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ != kInvalidHandle) CloseFile(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  FileHandle get() const { return handle_; }

 private:
  FileHandle handle_;
};

}  // namespace platform
