// Who is at the computer: the account the process runs as, and the computer's name.
#pragma once

#include <string>

namespace platform {

struct Account {
  std::string login;     // the account's name; empty when the system knows none
  std::string fullName;  // the first field of its description (GECOS); may be empty
};

// The account of the effective user, as the system's user database names it; never the
// environment, which the user may set as they like.
Account CurrentAccount();

// The login of the account that owns `name` (a link itself, not what it points to);
// empty when there is no such file or the system knows no such account.
std::string OwnerLogin(const std::string& name);

// The user name (or number) of the owner of `name` (a link itself) when that is not this
// process's user; empty when it is, or when nothing has the name.
std::string OwnerIfOther(const std::string& name);

// The home folder of the effective user, as the user database has it; empty when it has
// none.
std::string HomeFolder();

// The computer's name on the network; empty when the system gives none.
std::string ComputerName();

}  // namespace platform
