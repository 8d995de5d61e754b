#include "platform/account.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/syscalls.h"

namespace platform {
namespace {

// Enough for any ordinary entry; a larger one is asked for again with more room.
constexpr std::size_t kEntryRoom = 1024;

// The user database's entry of `uid`, with the room its texts live in.
struct Entry {
  std::vector<char> room = std::vector<char>(kEntryRoom);
  struct passwd fields = {};
  bool found = false;
};

void LookUp(uid_t uid, Entry& entry) {
  struct passwd* found = nullptr;
  for (;;) {
    const int error = getpwuid_r(uid, &entry.fields, entry.room.data(), entry.room.size(), &found);
    if (error != ERANGE) break;
    entry.room.resize(entry.room.size() * 2);
  }
  entry.found = found != nullptr;
}

}  // namespace

Account CurrentAccount() {
  Entry entry;
  LookUp(Syscalls().geteuid(), entry);
  if (!entry.found) return {};
  std::string description = entry.fields.pw_gecos == nullptr ? "" : entry.fields.pw_gecos;
  // The description's other fields are the room, telephones and the like.
  description = description.substr(0, description.find(','));
  return {entry.fields.pw_name, description};
}

std::string HomeFolder() {
  Entry entry;
  LookUp(Syscalls().geteuid(), entry);
  if (!entry.found || entry.fields.pw_dir == nullptr) return {};
  return entry.fields.pw_dir;
}

std::string OwnerLogin(const std::string& name) {
  struct stat info = {};
  if (Syscalls().lstat(name.c_str(), &info) != 0) return {};
  Entry entry;
  LookUp(info.st_uid, entry);
  return entry.found ? entry.fields.pw_name : "";
}

std::string OwnerIfOther(const std::string& name) {
  struct stat info = {};
  if (Syscalls().lstat(name.c_str(), &info) != 0) return {};
  if (info.st_uid == Syscalls().geteuid()) return {};
  Entry entry;
  LookUp(info.st_uid, entry);
  return entry.found ? entry.fields.pw_name : std::to_string(info.st_uid);
}

std::string ComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace platform
