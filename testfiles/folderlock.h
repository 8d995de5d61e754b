// The lock a program takes on a test's folder while it puts a new pair in place or
// finishes a replace cut short, so that two of them never interleave their renames.
// Readers never wait on it: anyone who may read the folder can hold one, so a lock never
// stands between a student and a test (testfiles/replaceintent.h keeps them from pairing
// one version's questions with another's keys). Nor does anyone wait on it for long.
#pragma once

#include <chrono>
#include <string>

namespace testfiles {

class FolderLock {
 public:
  // How long a writer asks again while another holds the folder: long enough for another
  // import's renames, short enough that a lock held on purpose is soon named.
  static constexpr std::chrono::milliseconds kWriterWait{3000};

  // Takes the lock on the folder of `testName`, asking for up to `wait`; still held
  // elsewhere then: IoError kFolderBusy. A folder that cannot be opened (no read right
  // on it) is left unlocked: the caller goes on as before.
  explicit FolderLock(const std::string& testName, std::chrono::milliseconds wait = kWriterWait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int handle_;  // the platform's, its type kept out of this header
};

}  // namespace testfiles
