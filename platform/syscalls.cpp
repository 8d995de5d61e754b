/*
 * Fills the table of system calls, with the library's function where its signature fits and a thin
 * wrapper where it does not. Callers go through Syscalls(), a changeable copy, while kReal stays
 * constant to restore from. The wrappers pass on the result and leave errno as the call set it, so
 * a caller must read errno before its next call.
 */
#include "platform/syscalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// open(2) and fcntl(2) are variadic; the table wants fixed signatures a test can replace.
int OpenWithMode(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

// Replaces the status flags as a whole: a flag to be kept must be passed again.
int SetStatusFlags(int fd, int flags) { return ::fcntl(fd, F_SETFL, flags); }

int StatPath(const char* path, struct stat* info) { return ::stat(path, info); }

int StatHandle(int fd, struct stat* info) { return ::fstat(fd, info); }

int LstatPath(const char* path, struct stat* info) { return ::lstat(path, info); }

// Names relative to the current folder, like every other call of the table.
int RenamePath(const char* from, const char* to, unsigned int flags) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int OpenAt2(int folder, const char* path, int flags, unsigned long long resolve) {
  // The mode stays zero, and openat2, unlike openat, refuses flags it does not know instead of
  // ignoring them.
  struct open_how how = {};
  how.flags = static_cast<unsigned long long>(flags);
  how.resolve = resolve;
  return static_cast<int>(::syscall(SYS_openat2, folder, path, &how, sizeof how));
}

int OpenAt(int folder, const char* path, int flags, mode_t mode) {
  return ::openat(folder, path, flags, mode);
}

int SetDumpable(int dumpable) { return ::prctl(PR_SET_DUMPABLE, dumpable, 0, 0, 0); }

int SetLimit(int resource, const struct rlimit* limit) {
  return ::setrlimit(static_cast<__rlimit_resource_t>(resource), limit);
}

int LockRange(int fd, int command, struct flock* range) { return ::fcntl(fd, command, range); }

// The upper bound is inclusive. SealProcess passes 3, so descriptors 0, 1 and 2 stay open.
int CloseFrom(unsigned int first) { return ::close_range(first, ~0U, 0); }

// Designated initializers must follow the order of declaration; an entry left out would be a null
// pointer.
const SystemCalls kReal{
    .open = OpenWithMode,
    .read = ::read,
    .write = ::write,
    .ftruncate = ::ftruncate,
    .lseek = ::lseek,
    .close = ::close,
    .stat = StatPath,
    .fstat = StatHandle,
    .setStatusFlags = SetStatusFlags,
    .flock = ::flock,
    .fdatasync = ::fdatasync,
    .unlink = ::unlink,
    .sigaction = ::sigaction,
    .lstat = LstatPath,
    .rename = RenamePath,
    .fsync = ::fsync,
    .geteuid = ::geteuid,
    .openat2 = OpenAt2,
    .openat = OpenAt,
    .mkdirat = ::mkdirat,
    .fchmod = ::fchmod,
    .setDumpable = SetDumpable,
    .setrlimit = SetLimit,
    .closeFrom = CloseFrom,
    .dup2 = ::dup2,
    .lockRange = LockRange,
    .fchown = ::fchown,
};

}  // namespace

// The copy is made once, at the first call; later changes to its entries are not synchronised
// between threads.
SystemCalls& Syscalls() {
  static SystemCalls live = kReal;
  return live;
}

const SystemCalls& RealSyscalls() { return kReal; }

}  // namespace platform
