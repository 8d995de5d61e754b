// The icon both programs show in their title bars and task entries.
#pragma once

#include <QIcon>

namespace resources {

// The speech balloon in the sizes of a title bar and a task switcher, 16 to 48 pixels.
QIcon ProgramIcon();

}  // namespace resources
