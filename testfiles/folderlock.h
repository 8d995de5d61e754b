// A lock on the folder a test lies in, held for the length of a scope: putting a new pair
// in place takes it alone, a runner opening a pair shares it, so no runner ever opens
// one version's questions with another's keys.
#pragma once

#include <string>

namespace testfiles {

class FolderLock {
 public:
  enum class Kind { Shared, Alone };

  // Waits for the lock on the folder of `testName`. A folder that cannot be opened or
  // locked (no read right on it) is left unlocked: the caller goes on as before.
  FolderLock(const std::string& testName, Kind kind);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int handle_;  // the platform's, its type kept out of this header
};

}  // namespace testfiles
