#include "platform/syscalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// open(2) is variadic; the table wants a fixed signature a test can replace.
int OpenWithMode(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int StatPath(const char* path, struct stat* info) { return ::stat(path, info); }

const SystemCalls kReal{
    OpenWithMode, ::read, ::write, ::ftruncate, ::lseek, ::close, StatPath,
};

}  // namespace

SystemCalls& Syscalls() {
  static SystemCalls live = kReal;
  return live;
}

const SystemCalls& RealSyscalls() { return kReal; }

}  // namespace platform
