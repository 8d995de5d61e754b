// Replaces entries of the platform's system-call table for the length of a scope, to make
// the N-th call of a kind fail with a chosen errno or move fewer bytes than asked.
#pragma once

#include <cerrno>

#include "platform/syscalls.h"

namespace support {

struct FaultPlan {
  int failOnCall = 0;   // 1-based number of the call to spoil; 0 spoils none
  int err = 0;          // errno for the spoiled call; 0 to make it short instead
  ssize_t shortBy = 0;  // bytes held back by a short call
  int failTimes = 1;    // how many calls in a row, from failOnCall, are spoiled
  int calls = 0;        // calls seen so far

  // Whether this call is spoiled; counts it.
  bool Spoils() {
    ++calls;
    return failOnCall != 0 && calls >= failOnCall && calls < failOnCall + failTimes;
  }
};

// Plans for the calls a test may spoil; reset by every ScopedFaults.
// flushPlan is a file's fdatasync, folderFlushPlan a folder's fsync.
inline FaultPlan openPlan, readPlan, writePlan, truncatePlan, seekPlan, flushPlan, folderFlushPlan,
    closePlan;

inline ssize_t Transfer(FaultPlan& plan, ssize_t (*real)(int, void*, size_t), int fd, void* buf,
                        size_t size) {
  if (!plan.Spoils()) return real(fd, buf, size);
  if (plan.err != 0) {
    errno = plan.err;
    return -1;
  }
  const size_t shortSize =
      size > static_cast<size_t>(plan.shortBy) ? size - static_cast<size_t>(plan.shortBy) : 0;
  return real(fd, buf, shortSize);
}

inline ssize_t FaultyRead(int fd, void* buf, size_t size) {
  return Transfer(readPlan, platform::RealSyscalls().read, fd, buf, size);
}

inline ssize_t RealWriteMutable(int fd, void* buf, size_t size) {
  return platform::RealSyscalls().write(fd, buf, size);
}

inline ssize_t FaultyWrite(int fd, const void* buf, size_t size) {
  return Transfer(writePlan, RealWriteMutable, fd, const_cast<void*>(buf), size);
}

inline int FaultyOpen(const char* path, int flags, mode_t mode) {
  if (!openPlan.Spoils()) return platform::RealSyscalls().open(path, flags, mode);
  errno = openPlan.err;
  return -1;
}

inline int FaultyTruncate(int fd, off_t length) {
  if (!truncatePlan.Spoils()) return platform::RealSyscalls().ftruncate(fd, length);
  errno = truncatePlan.err;
  return -1;
}

inline off_t FaultySeek(int fd, off_t offset, int whence) {
  if (!seekPlan.Spoils()) return platform::RealSyscalls().lseek(fd, offset, whence);
  errno = seekPlan.err;
  return -1;
}

inline int FaultyFlush(int fd) {
  if (!flushPlan.Spoils()) return platform::RealSyscalls().fdatasync(fd);
  errno = flushPlan.err;
  return -1;
}

inline int FaultyFolderFlush(int fd) {
  if (!folderFlushPlan.Spoils()) return platform::RealSyscalls().fsync(fd);
  errno = folderFlushPlan.err;
  return -1;
}

// A spoiled close still releases the descriptor, as Linux does.
inline int FaultyClose(int fd) {
  const int result = platform::RealSyscalls().close(fd);
  if (!closePlan.Spoils() || result != 0) return result;
  errno = closePlan.err;
  return -1;
}

// Routes the table through the planned faults (none planned at first) and restores the
// real calls at the end of the scope.
class ScopedFaults {
 public:
  ScopedFaults() {
    openPlan = readPlan = writePlan = truncatePlan = seekPlan = flushPlan = folderFlushPlan =
        closePlan = FaultPlan{};
    platform::SystemCalls& table = platform::Syscalls();
    table.open = FaultyOpen;
    table.read = FaultyRead;
    table.write = FaultyWrite;
    table.ftruncate = FaultyTruncate;
    table.lseek = FaultySeek;
    table.fdatasync = FaultyFlush;
    table.fsync = FaultyFolderFlush;
    table.close = FaultyClose;
  }
  ~ScopedFaults() { platform::Syscalls() = platform::RealSyscalls(); }
  ScopedFaults(const ScopedFaults&) = delete;
  ScopedFaults& operator=(const ScopedFaults&) = delete;
};

}  // namespace support
