// A replace caught between its two renames in the current folder, and a reader who finds
// the new questions file under its staged name only for the replace to finish before it
// opens that file: the race a reader of a folder others replace tests in must survive.
#pragma once

#include <fcntl.h>
#include <stdio.h>

#include <string>

#include "testfiles/replaceintent.h"
#include "testfiles/writerlock.h"
#include "platform/syscalls.h"
#include "tests/support/plantedrecord.h"
#include "tests/support/testfiles.h"

namespace support {

class HalfDoneReplace {
 public:
  // The test `testName` holds `old`; the new version `fresh` is staged, its key file
  // already in place, and another writer holds the folder, so the reader cannot finish
  // the replace itself. The next opening of the staged questions file finishes it first.
  HalfDoneReplace(const std::string& testName, const TestQuestion& old, const TestQuestion& fresh)
      : writer_(Scene(testName, old, fresh)) {
    testName_ = testName;
    armed_ = true;
    platform::Syscalls().open = FinishingFirst;
  }
  ~HalfDoneReplace() { platform::Syscalls() = platform::RealSyscalls(); }
  HalfDoneReplace(const HalfDoneReplace&) = delete;
  HalfDoneReplace& operator=(const HalfDoneReplace&) = delete;

  // Whether the replace finished between the reader's look and its opening.
  static bool FinishedMeanwhile() { return !armed_; }

 private:
  static constexpr const char* kStaged = ".testpair-abcd1234";

  static testfiles::WriterLock Scene(const std::string& testName, const TestQuestion& old,
                                     const TestQuestion& fresh) {
    WriteTest(testName, {old});
    WriteTest(kStaged, {fresh});
    renameat2(AT_FDCWD, (std::string(kStaged) + "_1").c_str(), AT_FDCWD, (testName + "_1").c_str(),
              RENAME_EXCHANGE);
    PlantRecord("", testName, kStaged, Inode(kStaged), Inode(testName + "_1"), testName);
    return testfiles::WriterLock::OnFolderOf(testName);
  }

  static int FinishingFirst(const char* path, int flags, mode_t mode) {
    if (armed_ && std::string(path) == kStaged) {
      armed_ = false;
      platform::Syscalls() = platform::RealSyscalls();
      testfiles::FinishPendingReplace(testName_);
      platform::Syscalls().open = FinishingFirst;
    }
    return platform::RealSyscalls().open(path, flags, mode);
  }

  static inline std::string testName_;
  static inline bool armed_ = false;
  testfiles::WriterLock writer_;
};

}  // namespace support
