#include "resources/programicon.h"

namespace resources {

QIcon ProgramIcon(const char* picture) {
  QIcon icon;
  // Qt decodes every size added at once and sends each to the window manager, so the
  // window carries only what a title bar and a task switcher show; the desktop finds the
  // larger sizes in the installed icon theme.
  for (const int size : {16, 24, 32, 48}) {
    icon.addFile(QStringLiteral(":/images/icon-%1-%2.png").arg(QString::fromUtf8(picture)).arg(size),
                 QSize(size, size));
  }
  return icon;
}

}  // namespace resources
