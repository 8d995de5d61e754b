#include "platform/syscalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// open(2) and fcntl(2) are variadic; the table wants fixed signatures a test can replace.
int OpenWithMode(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int SetStatusFlags(int fd, int flags) { return ::fcntl(fd, F_SETFL, flags); }

int StatPath(const char* path, struct stat* info) { return ::stat(path, info); }

int StatHandle(int fd, struct stat* info) { return ::fstat(fd, info); }

int LstatPath(const char* path, struct stat* info) { return ::lstat(path, info); }

// Names relative to the current folder, like every other call of the table.
int RenamePath(const char* from, const char* to, unsigned int flags) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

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
    .fchmod = ::fchmod,
};

}  // namespace

SystemCalls& Syscalls() {
  static SystemCalls live = kReal;
  return live;
}

const SystemCalls& RealSyscalls() { return kReal; }

}  // namespace platform
