// The table of system calls behind fileservices.cpp. Tests swap entries to make the
// system refuse a request or move fewer bytes than asked.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, size_t size);
  ssize_t (*write)(int fd, const void* buffer, size_t size);
  int (*ftruncate)(int fd, off_t length);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*close)(int fd);
  int (*stat)(const char* path, struct stat* info);
  int (*fstat)(int fd, struct stat* info);
  int (*setStatusFlags)(int fd, int flags);  // fcntl(F_SETFL)
  int (*flock)(int fd, int operation);
  int (*fdatasync)(int fd);
  int (*unlink)(const char* path);
  int (*sigaction)(int signal, const struct sigaction* action, struct sigaction* old);
  int (*lstat)(const char* path, struct stat* info);
  int (*rename)(const char* from, const char* to, unsigned int flags);  // renameat2's flags
  int (*fsync)(int fd);
  uid_t (*geteuid)();
  // The exam helper's: opening beneath a folder, and sealing the process it runs in.
  int (*openat2)(int folder, const char* path, int flags, unsigned long long resolve);
  int (*openat)(int folder, const char* path, int flags, mode_t mode);
  int (*mkdirat)(int folder, const char* path, mode_t mode);
  int (*fchmod)(int fd, mode_t mode);
  int (*setDumpable)(int dumpable);  // prctl(PR_SET_DUMPABLE)
  int (*setrlimit)(int resource, const struct rlimit* limit);
  int (*closeFrom)(unsigned int first);  // close_range(first, ~0U, 0)
  int (*dup2)(int from, int to);
  int (*lockRange)(int fd, int command, struct flock* range);  // fcntl(F_OFD_SETLK, ...)
  int (*fchown)(int fd, uid_t owner, gid_t group);

  // Whether every entry is the same call: an entry added later is compared without a word.
  bool operator==(const SystemCalls&) const = default;
};

// The table in use; starts as the real calls.
SystemCalls& Syscalls();

// The real calls, for a test to restore or wrap.
const SystemCalls& RealSyscalls();

}  // namespace platform
