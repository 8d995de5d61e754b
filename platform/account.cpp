#include "platform/account.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace platform {
namespace {

// Enough for any ordinary entry; a larger one is asked for again with more room.
constexpr std::size_t kEntryRoom = 1024;

}  // namespace

Account CurrentAccount() {
  std::vector<char> room(kEntryRoom);
  struct passwd entry {};
  struct passwd* found = nullptr;
  for (;;) {
    const int error = getpwuid_r(geteuid(), &entry, room.data(), room.size(), &found);
    if (error != ERANGE) break;
    room.resize(room.size() * 2);
  }
  if (found == nullptr) return {};
  std::string description = entry.pw_gecos == nullptr ? "" : entry.pw_gecos;
  // The description's other fields are the room, telephones and the like.
  description = description.substr(0, description.find(','));
  return {entry.pw_name, description};
}

std::string ComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace platform
