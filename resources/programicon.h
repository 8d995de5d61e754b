// The icon both programs show in their title bars and task entries.
#pragma once

#include <QIcon>

namespace resources {

// The speech balloon in all six sizes built into the program.
QIcon ProgramIcon();

}  // namespace resources
