#include "resources/programicon.h"

#include <QPixmap>

#include "resources/picture.h"

namespace resources {

QIcon ProgramIcon() {
  QIcon icon;
  // Qt sends every size the icon holds to the window manager, so the window carries only
  // what a title bar and a task switcher show; the desktop finds the larger sizes in the
  // installed icon theme.
  for (const int size : {16, 24, 32, 48}) {
    icon.addPixmap(QPixmap::fromImage(Picture(QStringLiteral(":/images/icon-%1.png").arg(size))));
  }
  return icon;
}

}  // namespace resources
