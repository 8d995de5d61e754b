#include "platform/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/syscalls.h"
#include "platform/winerror.h"

namespace platform {
namespace {

// Non-blocking, so that a FIFO in place of a file cannot hang the opener.
constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
constexpr int kFolderFlags = O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NOFOLLOW;
constexpr unsigned long long kResolve =
    RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;

template <class Call>
int Retried(Call call) {
  for (;;) {
    const int fd = call();
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// A link met on the way is named as such; a climb out of the folder is refused outright.
WinError RefusalOf(int err) {
  if (err == EXDEV) return winerrors::kAccessDenied;
  if (err == ELOOP) return winerrors::kCantResolveFilename;
  return WinErrorFromErrno(err);
}

std::vector<std::string> Parts(const std::string& name) {
  std::vector<std::string> parts;
  std::string::size_type begin = 0;
  while (begin <= name.size()) {
    const std::string::size_type slash = name.find('/', begin);
    const std::string::size_type end = slash == std::string::npos ? name.size() : slash;
    if (end > begin) parts.push_back(name.substr(begin, end - begin));
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  return parts;
}

// The same as openat2's rules, a part at a time: each folder on the way and the file
// itself opened with O_NOFOLLOW, no "..", no absolute name.
int WalkBeneath(int folder, const std::string& name) {
  if (name.empty() || name.front() == '/') {
    errno = EXDEV;
    return -1;
  }
  const std::vector<std::string> parts = Parts(name);
  int at = folder;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    int fd = -1;
    if (parts[i] == "..") {
      errno = EXDEV;
    } else {
      fd = Retried([&] {
        return Syscalls().openat(at, parts[i].c_str(), last ? kFileFlags : kFolderFlags, 0);
      });
    }
    const int err = errno;
    if (at != folder) Syscalls().close(at);
    if (fd < 0) {
      errno = err;
      return -1;
    }
    at = fd;
  }
  if (at == folder) errno = ENOENT;
  return at == folder ? -1 : at;
}

int OpenBeneathOnce(int folder, const std::string& name) {
  const int fd =
      Retried([&] { return Syscalls().openat2(folder, name.c_str(), kFileFlags, kResolve); });
  if (fd >= 0 || errno != ENOSYS) return fd;
  return WalkBeneath(folder, name);
}

OpenResult Checked(int fd, bool wantFolder) {
  if (fd < 0) return {kInvalidHandle, RefusalOf(errno)};
  struct stat info = {};
  if (Syscalls().fstat(fd, &info) != 0) {
    const WinError error = WinErrorFromErrno(errno);
    Syscalls().close(fd);
    return {kInvalidHandle, error};
  }
  const bool fits = wantFolder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
  if (!fits) {
    Syscalls().close(fd);
    return {kInvalidHandle, winerrors::kAccessDenied};
  }
  return {fd, kNoError};
}

}  // namespace

OpenResult OpenFolder(const std::string& path) {
  const int fd = Retried([&] { return Syscalls().open(path.c_str(), kFolderFlags, 0); });
  if (fd < 0 && errno == ENOTDIR) return {kInvalidHandle, winerrors::kAccessDenied};
  return Checked(fd, true);
}

OpenResult OpenBeneath(FileHandle folder, const std::string& name) {
  return Checked(OpenBeneathOnce(folder, name), false);
}

WinError MakeFolderBeneath(FileHandle folder, const std::string& name, unsigned int mode) {
  const bool made = Syscalls().mkdirat(folder, name.c_str(), static_cast<mode_t>(mode)) == 0;
  if (!made && errno != EEXIST) return WinErrorFromErrno(errno);
  const int fd = Retried([&] { return Syscalls().openat(folder, name.c_str(), kFolderFlags, 0); });
  if (fd < 0) return RefusalOf(errno);
  // The umask keeps what the process creates from others; a shared folder it makes is
  // the group's to write in as well.
  WinError error = kNoError;
  if (made && Syscalls().fchmod(fd, static_cast<mode_t>(mode)) != 0)
    error = WinErrorFromErrno(errno);
  Syscalls().close(fd);
  return error;
}

std::optional<FileFacts> HandleFacts(FileHandle handle) {
  struct stat info = {};
  if (Syscalls().fstat(handle, &info) != 0) return std::nullopt;
  return FileFacts{info.st_uid, info.st_gid, info.st_mode & 07777u};
}

unsigned int EffectiveGroup() { return getegid(); }

}  // namespace platform
