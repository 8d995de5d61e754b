// Each program's own icon in its title bars and task entries.
#pragma once

#include <QIcon>

namespace resources {

// The icon images/icon-PICTURE-SIZE.png ("editor" or "runner") in the sizes of a title bar
// and a task switcher, 16 to 48 pixels.
QIcon ProgramIcon(const char* picture);

}  // namespace resources
