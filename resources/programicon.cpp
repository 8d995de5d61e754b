#include "resources/programicon.h"

#include <QPixmap>

#include "resources/picture.h"

namespace resources {

QIcon ProgramIcon(const IconSizes& sizes) {
  QIcon icon;
  // Qt sends every size the icon holds to the window manager, so the window carries only
  // what a title bar and a task switcher show; the desktop finds the larger sizes in the
  // installed icon theme.
  for (const BakedPicture* size : sizes) icon.addPixmap(QPixmap::fromImage(Picture(*size)));
  return icon;
}

}  // namespace resources
