#include "platform/fileservices.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>

#include "platform/syscalls.h"
#include "platform/winerror.h"

namespace platform {
namespace {

constexpr mode_t kNormalAttributes = 0666;  // the umask takes off what the user denies
// What the layer refuses of its own accord (a link to write through, a file that is not
// a regular one) is refused as the system refuses a file one may not use.
constexpr int kRefused = EACCES;
// A name that keeps vanishing and reappearing between the two opens of OpenOrCreate is
// given up after this many rounds rather than chased for ever.
constexpr int kCreateAttempts = 8;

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

// Non-blocking, so that a FIFO or a device in place of a test cannot hang the window
// inside open(2); a writer never follows a link, which could point anywhere.
int OpenFlags(Access access) {
  constexpr int kAlways = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (access == Access::ReadOnly) return kAlways | O_RDONLY;
  return kAlways | O_RDWR | O_NOFOLLOW;
}

// A descriptor, or -1 with errno set.
int OpenOnce(const std::string& name, int flags, mode_t attributes = kNormalAttributes) {
  for (;;) {
    const int fd = Syscalls().open(name.c_str(), flags, attributes);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

struct Opened {
  int fd = -1;  // -1 with errno set
  bool created = false;
};

// O_EXCL first, so the caller learns whether this call made the file; O_EXCL never
// follows a link, so a dangling one is found as existing, then refused by O_NOFOLLOW.
Opened OpenOrCreate(const std::string& name, int flags) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const int made = OpenOnce(name, flags | O_CREAT | O_EXCL);
    if (made >= 0) return {made, true};
    if (errno != EEXIST) return {};
    const int found = OpenOnce(name, flags);
    if (found >= 0 || errno != ENOENT) return {found, false};
  }
  return {};
}

// POSIX has no separate "path not found": an ENOENT means a missing folder when the
// file was to be created, and otherwise whichever of file or folder is missing. With
// O_NOFOLLOW, ELOOP is a link in place of the file.
WinError OpenError(int err, const std::string& name, Access access, Disposition disposition) {
  if (err == ELOOP && access == Access::ReadWrite) return WinErrorFromErrno(kRefused);
  if (err != ENOENT) return WinErrorFromErrno(err);
  if (disposition != Disposition::OpenExisting) return WinErrorFromErrno(err, false);
  return WinErrorFromErrno(err, IsFolder(ParentFolder(name)));
}

// Only a regular file is a test; once that is known the descriptor may block again
// (F_SETFL 0 clears O_NONBLOCK, the only status flag set).
WinError RequireRegularFile(int fd) {
  struct stat info = {};
  if (Syscalls().fstat(fd, &info) != 0) return WinErrorFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return WinErrorFromErrno(kRefused);
  if (Syscalls().setStatusFlags(fd, 0) != 0) return WinErrorFromErrno(errno);
  return kNoError;
}

// How often a lock that another opening holds is asked for again while waiting.
constexpr std::chrono::milliseconds kLockRetry{10};

// A size limit raises SIGXFSZ, whose default ends the process without a word; ignored,
// the write fails with EFBIG and is reported like any other refusal.
void IgnoreFileSizeSignal() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  Syscalls().sigaction(SIGXFSZ, &ignore, nullptr);
}

// In a folder everyone may write to and only owners may delete from (mode 1777, as /tmp
// and many class shares are), a file of another user under a test's name is a file that
// user can rewrite at any time: it is never written into. The kernel refuses the same
// for O_CREAT opens (protected_regular); an existing file opened without O_CREAT is not
// covered, so the layer checks it itself.
WinError RequireOwnFileInSharedFolder(int fd, const std::string& name) {
  struct stat file = {};
  if (Syscalls().fstat(fd, &file) != 0) return WinErrorFromErrno(errno);
  if (file.st_uid == Syscalls().geteuid()) return kNoError;
  struct stat folder = {};
  if (Syscalls().stat(ParentFolder(name).c_str(), &folder) != 0) return WinErrorFromErrno(errno);
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared ? WinErrorFromErrno(kRefused) : kNoError;
}

// Gives up a descriptor that will not be handed out, and a file this call made for it.
OpenResult Refuse(WinError error, const Opened& opened, const std::string& name) {
  Syscalls().close(opened.fd);
  if (opened.created) Syscalls().unlink(name.c_str());
  return {kInvalidHandle, error, false};
}

}  // namespace

bool IsFolder(const std::string& name) {
  struct stat info = {};
  return Syscalls().stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

OpenResult OpenFile(const std::string& name, Access access, Disposition disposition) {
  if (access == Access::ReadWrite) IgnoreFileSizeSignal();
  const int flags = OpenFlags(access);
  Opened opened;
  if (disposition == Disposition::OpenExisting) {
    opened = {OpenOnce(name, flags), false};
  } else if (disposition == Disposition::CreateNew) {
    // O_EXCL refuses any name already taken, a dangling link included.
    opened = {OpenOnce(name, flags | O_CREAT | O_EXCL), true};
  } else {
    opened = OpenOrCreate(name, flags);
  }
  if (opened.fd < 0) return {kInvalidHandle, OpenError(errno, name, access, disposition), false};
  const WinError refusal = RequireRegularFile(opened.fd);
  if (refusal != kNoError) return Refuse(refusal, opened, name);
  if (access == Access::ReadWrite && !opened.created) {
    const WinError foreign = RequireOwnFileInSharedFolder(opened.fd, name);
    if (foreign != kNoError) return Refuse(foreign, opened, name);
  }
  return {opened.fd, kNoError, opened.created};
}

// The attempts of one student: the student and the results folder's group (the
// teachers, where the folder is setgid) read them, nobody else.
constexpr mode_t kPrivateAttributes = 0640;

namespace {

// Whether `name` itself is a symbolic link.
bool IsSymbolicLink(const std::string& name) {
  struct stat info = {};
  return Syscalls().lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// What makes an opened results file no file to append to; kNoError when it is one.
WinError AppendRefusal(int fd) {
  struct stat info = {};
  if (Syscalls().fstat(fd, &info) != 0) return WinErrorFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return WinErrorFromErrno(kRefused);
  if (info.st_uid != Syscalls().geteuid()) return winerrors::kInvalidOwner;
  // A second name is a link someone made to a file of this account's: a line appended
  // here would land in whatever that file is elsewhere.
  if (info.st_nlink > 1) return winerrors::kCantResolveFilename;
  if ((info.st_mode & 07777 & ~kPrivateAttributes) != 0 &&
      Syscalls().fchmod(fd, info.st_mode & kPrivateAttributes) != 0) {
    return WinErrorFromErrno(errno);
  }
  if (Syscalls().setStatusFlags(fd, O_APPEND) != 0) return WinErrorFromErrno(errno);
  return kNoError;
}

}  // namespace

// Appending never follows a link at the name, and the file must be a regular one of this
// account's own: in a folder others may write to, anything else under the name was put
// there by someone else. Once that is known the descriptor may block again, still
// appending (F_SETFL replaces the status flags). In a sticky folder the system refuses a
// link of another account's with EACCES before O_NOFOLLOW is looked at; it is still a link.
OpenResult OpenForAppend(const std::string& name) {
  IgnoreFileSizeSignal();
  constexpr int kFlags =
      O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  const int fd = OpenOnce(name, kFlags, kPrivateAttributes);
  if (fd < 0) {
    const int refused = errno;
    if (refused == ELOOP || (refused == EACCES && IsSymbolicLink(name))) {
      return {kInvalidHandle, winerrors::kCantResolveFilename, false};
    }
    // With O_CREAT, a missing name means a missing folder.
    return {kInvalidHandle, WinErrorFromErrno(refused, false), false};
  }
  const WinError refusal = AppendRefusal(fd);
  if (refusal == kNoError) return {fd, kNoError, false};
  Syscalls().close(fd);
  return {kInvalidHandle, refusal, false};
}

namespace {

// Never inside flock(2): the wait is the caller's, asked again until its limit.
WinError LockFile(FileHandle handle) {
  for (;;) {
    if (Syscalls().flock(handle, LOCK_EX | LOCK_NB) == 0) return kNoError;
    if (errno != EINTR) return WinErrorFromErrno(errno);
  }
}

}  // namespace

WinError LockFileWaiting(FileHandle handle, std::chrono::milliseconds limit) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const WinError error = LockFile(handle);
    if (error != winerrors::kLockViolation || std::chrono::steady_clock::now() >= giveUp) {
      return error;
    }
    std::this_thread::sleep_for(kLockRetry);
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

WinError SeekFile(FileHandle handle, std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    return WinErrorFromErrno(EINVAL);
  if (Syscalls().lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0)
    return WinErrorFromErrno(errno);
  return kNoError;
}

WinError FlushFile(FileHandle handle) {
  for (;;) {
    if (Syscalls().fdatasync(handle) == 0) return kNoError;
    if (errno != EINTR) return WinErrorFromErrno(errno);
  }
}

namespace {

// Whether the file `stat` or `lstat` finds under `name` is the one open through `handle`.
bool IsOpenFile(int (*look)(const char*, struct stat*), const std::string& name,
                FileHandle handle) {
  struct stat named = {};
  struct stat held = {};
  if (look(name.c_str(), &named) != 0) return false;
  if (Syscalls().fstat(handle, &held) != 0) return false;
  return named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

}  // namespace

bool NamesFile(const std::string& name, FileHandle handle) {
  return IsOpenFile(Syscalls().lstat, name, handle);
}

bool LeadsToFile(const std::string& name, FileHandle handle) {
  return IsOpenFile(Syscalls().stat, name, handle);
}

// A new or renamed name is an entry of the folder, which fdatasync of the file does not
// put on the disk. A folder one may write to but not read (a drop box, mode 1733) cannot
// be opened to be flushed; that is no failure of the test in it.
WinError FlushFolderOf(const std::string& name) {
  const int folder = OpenOnce(ParentFolder(name), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return errno == EACCES || errno == EPERM ? kNoError : WinErrorFromErrno(errno);
  WinError error = kNoError;
  while (Syscalls().fsync(folder) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot sync a folder (EINVAL) keeps its names in its own way.
    if (errno != EINVAL) error = WinErrorFromErrno(errno);
    break;
  }
  Syscalls().close(folder);
  return error;
}

namespace {

NameState StateFrom(const struct stat& info) {
  return {true, S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint32_t>(info.st_uid), static_cast<std::uint64_t>(info.st_nlink)};
}

}  // namespace

NameState FactsOf(const std::string& name) {
  struct stat info = {};
  if (Syscalls().lstat(name.c_str(), &info) != 0) return {};
  return StateFrom(info);
}

NameState FactsOfHandle(FileHandle handle) {
  struct stat info = {};
  if (Syscalls().fstat(handle, &info) != 0) return {};
  return StateFrom(info);
}

std::uint32_t CurrentUser() { return Syscalls().geteuid(); }

std::uint64_t FileIdentity(const std::string& name) {
  struct stat info = {};
  if (Syscalls().lstat(name.c_str(), &info) != 0) return 0;
  return info.st_ino;
}

std::uint64_t HandleIdentity(FileHandle handle) {
  struct stat info = {};
  if (Syscalls().fstat(handle, &info) != 0) return 0;
  return info.st_ino;
}

std::vector<std::string> NamesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code failed;
  const std::filesystem::path where = folder.empty() ? "." : folder;
  for (std::filesystem::directory_iterator it(where, failed), end; !failed && it != end;
       it.increment(failed)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

WinError DeleteFile(const std::string& name) {
  if (Syscalls().unlink(name.c_str()) == 0) return kNoError;
  return WinErrorFromErrno(errno);
}

// Linux releases the descriptor even when close(2) is interrupted, and nothing is
// buffered here, so EINTR loses nothing and must not be retried.
WinError CloseFile(FileHandle handle) {
  if (Syscalls().close(handle) == 0 || errno == EINTR) return kNoError;
  return WinErrorFromErrno(errno);
}

bool FileExists(const std::string& name) {
  struct stat info = {};
  return Syscalls().stat(name.c_str(), &info) == 0;
}

LengthResult FileLength(FileHandle handle) {
  struct stat info = {};
  if (Syscalls().fstat(handle, &info) != 0) return {0, WinErrorFromErrno(errno)};
  return {static_cast<std::uint64_t>(info.st_size), kNoError};
}

bool NameTaken(const std::string& name) {
  struct stat info = {};
  return Syscalls().lstat(name.c_str(), &info) == 0;
}

WinError RenameNoReplace(const std::string& from, const std::string& to) {
  if (Syscalls().rename(from.c_str(), to.c_str(), RENAME_NOREPLACE) == 0) return kNoError;
  return WinErrorFromErrno(errno);
}

WinError ExchangeNames(const std::string& first, const std::string& second) {
  if (Syscalls().rename(first.c_str(), second.c_str(), RENAME_EXCHANGE) == 0) return kNoError;
  return WinErrorFromErrno(errno);
}

}  // namespace platform
