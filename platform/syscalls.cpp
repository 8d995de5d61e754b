#include "platform/syscalls.h"

#include <fcntl.h>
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

const SystemCalls kReal{
    OpenWithMode, ::read,         ::write, ::ftruncate, ::lseek,  ::close,     StatPath,
    StatHandle,   SetStatusFlags, ::flock, ::fdatasync, ::unlink, ::sigaction,
};

}  // namespace

SystemCalls& Syscalls() {
  static SystemCalls live = kReal;
  return live;
}

const SystemCalls& RealSyscalls() { return kReal; }

}  // namespace platform
