#include "resources/programicon.h"

namespace resources {

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 128, 256}) {
    icon.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace resources
