// The locks the programs that write tests take, so that two of them never interleave
// their renames nor write one test at once. They live in a file of the folder that only
// those who may write there can open (platform/writerlocks.h): a student who may only
// read a test can hold up neither a teacher nor a classmate. Readers take none
// (testfiles/replaceintent.h keeps them from pairing one version's questions with
// another's keys).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "testfiles/temporaryfiles.h"

namespace testfiles {

class WriterLock {
 public:
  // How long a writer asks again while another writer holds the folder: long enough for
  // another import's renames, short enough that a lock that stays is soon named.
  static constexpr std::chrono::milliseconds kWriterWait{3000};

  // The folder of `testName` as a whole, asked for up to `wait`; held by another writer
  // all that time: IoError kFolderBusy. Where the folder offers this account no lock (it
  // may not write there) nothing is held, and the caller goes on as before: what it
  // then asks of the folder is refused for itself.
  static WriterLock OnFolderOf(const std::string& testName,
                               std::chrono::milliseconds wait = kWriterWait);
  // The same for a reader, never waiting, never throwing, never leaving a file behind:
  // Held() says whether it got the lock.
  static WriterLock OnFolderIfFree(const std::string& testName) noexcept;
  // The file `name`, as an editor holds its test: held by another writer, IoError 33
  // at once (the words a second editor gets).
  static WriterLock OnFile(const std::string& name);

  WriterLock() = default;
  ~WriterLock();
  WriterLock(WriterLock&& other) noexcept;
  WriterLock& operator=(WriterLock&& other) noexcept;
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  bool Held() const noexcept { return handle_ != kNoHandle; }
  // Lets the lock go; nothing when none is held.
  void Release() noexcept;

 private:
  static constexpr int kNoHandle = -1;
  explicit WriterLock(int handle) : handle_(handle) {}

  int handle_ = kNoHandle;  // the platform's, its type kept out of this header
};

// The lock files in `folder` made under the name of an account other than their owner's:
// planted in a sticky folder, never used, named so that the folder's owner may remove them.
std::vector<ForeignFile> ForeignLockFiles(const std::string& folder);

// Whether a writer holds the file `name` (a staged file being written); true too where
// that cannot be found out, so that nothing in use is ever taken for abandoned.
bool HeldByWriter(const std::string& name);

}  // namespace testfiles
