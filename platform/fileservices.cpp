#include "platform/fileservices.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "platform/syscalls.h"
#include "platform/winerror.h"

namespace platform {
namespace {

// The folder a name lies in, as the system would resolve it.
std::string ParentFolder(const std::string& name) {
  std::string::size_type end = name.find_last_not_of('/');
  if (end == std::string::npos) return "/";
  std::string::size_type slash = name.rfind('/', end);
  if (slash == std::string::npos) return ".";
  std::string::size_type parentEnd = name.find_last_not_of('/', slash);
  if (parentEnd == std::string::npos) return "/";
  return name.substr(0, parentEnd + 1);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return Syscalls().stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int OpenFlags(Access access, Disposition disposition) {
  int flags = O_CLOEXEC | (access == Access::ReadOnly ? O_RDONLY : O_RDWR);
  if (disposition == Disposition::CreateAlways) flags |= O_CREAT | O_TRUNC;
  return flags;
}

// POSIX has no separate "path not found": an ENOENT means a missing folder when the
// file was to be created, and otherwise whichever of file or folder is missing.
WinError OpenError(int err, const std::string& name, Disposition disposition) {
  if (err != ENOENT) return WinErrorFromErrno(err);
  if (disposition == Disposition::CreateAlways) return WinErrorFromErrno(err, false);
  return WinErrorFromErrno(err, IsFolder(ParentFolder(name)));
}

}  // namespace

OpenResult OpenFile(const std::string& name, Access access, Disposition disposition) {
  constexpr mode_t kNormalAttributes = 0666;  // the umask takes off what the user denies
  const int flags = OpenFlags(access, disposition);
  for (;;) {
    const int fd = Syscalls().open(name.c_str(), flags, kNormalAttributes);
    if (fd >= 0) return {fd, kNoError};
    if (errno != EINTR) return {kInvalidHandle, OpenError(errno, name, disposition)};
  }
}

// A signal that interrupts a transfer before any byte moved is no refusal by the
// system: the call is simply made again.
TransferResult ReadFile(FileHandle handle, void* buffer, std::uint32_t size) {
  for (;;) {
    const ssize_t n = Syscalls().read(handle, buffer, size);
    if (n >= 0) return {static_cast<std::uint32_t>(n), kNoError};
    if (errno != EINTR) return {0, WinErrorFromErrno(errno)};
  }
}

TransferResult WriteFile(FileHandle handle, const void* buffer, std::uint32_t size) {
  for (;;) {
    const ssize_t n = Syscalls().write(handle, buffer, size);
    if (n >= 0) return {static_cast<std::uint32_t>(n), kNoError};
    if (errno != EINTR) return {0, WinErrorFromErrno(errno)};
  }
}

WinError TruncateFile(FileHandle handle, std::uint64_t length) {
  if (length > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return WinErrorFromErrno(EFBIG);
  }
  const auto offset = static_cast<off_t>(length);
  if (Syscalls().ftruncate(handle, offset) != 0) return WinErrorFromErrno(errno);
  if (Syscalls().lseek(handle, offset, SEEK_SET) < 0) return WinErrorFromErrno(errno);
  return kNoError;
}

// Linux releases the descriptor even when close(2) is interrupted, and nothing is
// buffered here, so EINTR loses nothing and must not be retried.
WinError CloseFile(FileHandle handle) {
  if (Syscalls().close(handle) == 0 || errno == EINTR) return kNoError;
  return WinErrorFromErrno(errno);
}

bool FileExists(const std::string& name) {
  struct stat info {};
  return Syscalls().stat(name.c_str(), &info) == 0;
}

}  // namespace platform
