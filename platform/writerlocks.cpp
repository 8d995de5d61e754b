#include "platform/writerlocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/account.h"
#include "platform/syscalls.h"
#include "platform/winerror.h"

namespace platform {
namespace {

constexpr std::string_view kSharedName = ".testpair-locks";
constexpr std::chrono::milliseconds kRetry{20};
// A file another writer has just made opens for nobody else until it is given its rights:
// a few rounds, then the folder is taken to offer no lock.
constexpr int kOpenAttempts = 10;

enum class Trust {
  AnyWriter,  // whoever made it could write the folder, and so replace any test in it
  OwnOnly,    // anyone may have made it: only this account's own, with one name, counts
};

struct Place {
  std::string name;
  Trust trust;
  mode_t rights;  // what a file made here is given
  gid_t group;    // the group it is given, or -1 to keep the maker's
};

std::string InFolder(const std::string& folder, std::string_view name) {
  return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

// Write-only, never through a link, never waiting for a FIFO; -1 with errno set.
int OpenLocks(const std::string& name, int more = 0, mode_t rights = 0) {
  constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (;;) {
    const int fd = Syscalls().open(name.c_str(), kFlags | more, rights);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Whether the open file may carry the place's locks. One of its own that the folder's
// writers may not all open (the folder was opened to a group since) is given the
// place's rights again.
bool Usable(int fd, const Place& place) {
  struct stat info = {};
  if (Syscalls().fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const bool own = info.st_uid == Syscalls().geteuid();
  if (place.trust == Trust::OwnOnly) return own && info.st_nlink == 1;
  if (own && (info.st_mode & 07777) != place.rights) Syscalls().fchmod(fd, place.rights);
  return true;
}

// Made with rights for its maker alone, then given the place's rights and group, so that
// neither the umask nor a default ACL decides who may open it.
int Make(const Place& place) {
  const int fd = OpenLocks(place.name, O_CREAT | O_EXCL, S_IWUSR);
  if (fd < 0) return -1;
  // A maker outside the folder's group keeps its own; the file is then its alone.
  if (place.group != static_cast<gid_t>(-1))
    Syscalls().fchown(fd, static_cast<uid_t>(-1), place.group);
  if (Syscalls().fchmod(fd, place.rights) == 0) return fd;
  const int refused = errno;
  Syscalls().unlink(place.name.c_str());
  Syscalls().close(fd);
  errno = refused;
  return -1;
}

// Whether `name` is a file another writer has made and not yet given its rights.
bool JustMade(const std::string& name) {
  struct stat info = {};
  return Syscalls().lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & 07777) == S_IWUSR && info.st_uid != Syscalls().geteuid();
}

// The lock file at the place, opened or made; -1 where there is none to use.
int OpenOrMake(const Place& place, LockFileUse use) {
  for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    const int fd = OpenLocks(place.name);
    if (fd >= 0) {
      if (Usable(fd, place)) return fd;
      Syscalls().close(fd);
      return -1;
    }
    if (errno == ENOENT && use == LockFileUse::MakeWhenMissing) {
      const int made = Make(place);
      if (made >= 0 || errno != EEXIST) return made;
      continue;
    }
    if (errno != EACCES || place.trust == Trust::OwnOnly) return -1;
    if (use == LockFileUse::ExistingOnly || !JustMade(place.name)) return -1;
    std::this_thread::sleep_for(kRetry);
  }
  return -1;
}

// Write rights for each class of account that may add files to the folder: those, and
// only those, share its locks.
mode_t SharedRights(const struct stat& folder) {
  mode_t rights = S_IWUSR;
  if ((folder.st_mode & S_IWGRP) != 0) rights |= S_IWGRP;
  if ((folder.st_mode & S_IWOTH) != 0) rights |= S_IWOTH;
  return rights;
}

// The account's cache folder, where the desktop's rules put it: $XDG_CACHE_HOME, or
// ~/.cache with the home the user database gives.
std::string CacheFolder() {
  const char* named = std::getenv("XDG_CACHE_HOME");
  if (named != nullptr && named[0] == '/') return named;
  const std::string home = HomeFolder();
  return home.empty() ? home : home + "/.cache";
}

// The folders on the way are made for this account alone, as a cache's are.
int OpenInCache(const struct stat& folder, LockFileUse use) {
  std::string path = CacheFolder();
  if (path.empty()) return -1;
  for (const char* part : {"", "/quizsmith", "/locks"}) {
    path += part;
    if (use == LockFileUse::MakeWhenMissing) Syscalls().mkdirat(AT_FDCWD, path.c_str(), 0700);
  }
  const std::string name =
      path + "/" + std::to_string(folder.st_dev) + "-" + std::to_string(folder.st_ino);
  return OpenOrMake({name, Trust::OwnOnly, S_IWUSR, static_cast<gid_t>(-1)}, use);
}

}  // namespace

FileHandle OpenWriterLocks(const std::string& folder, LockFileUse use) {
  struct stat info = {};
  if (Syscalls().stat(folder.empty() ? "." : folder.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode)) {
    return kInvalidHandle;
  }
  if ((info.st_mode & S_ISVTX) == 0) {
    return OpenOrMake(
        {InFolder(folder, kSharedName), Trust::AnyWriter, SharedRights(info), info.st_gid}, use);
  }
  // The cache first: a name in the folder a student may take, and give back, at will.
  const int cached = OpenInCache(info, use);
  if (cached >= 0) return cached;
  const std::string own = std::string(kSharedName) + "-" + std::to_string(Syscalls().geteuid());
  return OpenOrMake({InFolder(folder, own), Trust::OwnOnly, S_IWUSR, static_cast<gid_t>(-1)}, use);
}

std::uint64_t NameSlot(const std::string& name) {
  constexpr std::uint64_t kNameSlots = (std::uint64_t{1} << 62) - 1;
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const char c : std::string_view(name).substr(name.rfind('/') + 1)) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  return 1 + hash % kNameSlots;
}

namespace {

// A write lock on the one byte `slot`.
struct flock SlotRange(std::uint64_t slot) {
  struct flock range = {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(slot);
  range.l_len = 1;
  return range;
}

}  // namespace

WinError LockSlot(FileHandle locks, std::uint64_t slot, std::chrono::milliseconds limit) {
  struct flock range = SlotRange(slot);
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (Syscalls().lockRange(locks, F_OFD_SETLK, &range) == 0) return kNoError;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EACCES) return WinErrorFromErrno(errno);
    if (std::chrono::steady_clock::now() >= giveUp) return winerrors::kLockViolation;
    std::this_thread::sleep_for(kRetry);
  }
}

bool SlotHeldElsewhere(FileHandle locks, std::uint64_t slot) {
  struct flock range = SlotRange(slot);
  if (Syscalls().lockRange(locks, F_OFD_GETLK, &range) != 0) return true;
  return range.l_type != F_UNLCK;
}

bool IsWriterLocksName(const std::string& name) {
  return name == kSharedName || WriterLocksAccount(name).has_value();
}

std::optional<std::uint32_t> WriterLocksAccount(const std::string& name) {
  const std::string prefix = std::string(kSharedName) + "-";
  if (!name.starts_with(prefix)) return std::nullopt;
  const char* digits = name.data() + prefix.size();
  const char* end = name.data() + name.size();
  std::uint32_t account = 0;
  const auto [stop, error] = std::from_chars(digits, end, account);
  if (error != std::errc() || stop != end || digits == end || *digits == '+') return std::nullopt;
  // Only the form this file makes: no leading zeros.
  if (*digits == '0' && end - digits > 1) return std::nullopt;
  return account;
}

}  // namespace platform
