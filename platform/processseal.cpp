#include "platform/processseal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/syscalls.h"
#include "platform/winerror.h"

namespace platform {
namespace {

constexpr int kStandardError = 2;
// What it creates is the group's to read and nobody else's.
constexpr mode_t kSealedUmask = 027;

WinError LastError() { return WinErrorFromErrno(errno); }

WinError ErrorToNowhere() {
  const int fd = Syscalls().open("/dev/null", O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) return LastError();
  if (fd == kStandardError) return kNoError;
  const bool moved = Syscalls().dup2(fd, kStandardError) == kStandardError;
  const int err = errno;
  Syscalls().close(fd);
  errno = err;
  return moved ? kNoError : LastError();
}

}  // namespace

WinError SealProcess() {
  // First, so that nothing after can be looked into or dumped.
  if (Syscalls().setDumpable(0) != 0) return LastError();
  const struct rlimit noCore = {0, 0};
  if (Syscalls().setrlimit(RLIMIT_CORE, &noCore) != 0) return LastError();
  if (Syscalls().closeFrom(kStandardError + 1) != 0) return LastError();
  if (const WinError error = ErrorToNowhere(); error != kNoError) return error;
  if (clearenv() != 0) return winerrors::kGenFailure;
  umask(kSealedUmask);
  return kNoError;
}

}  // namespace platform
