#include "runprogram.h"

#include <QIcon>

#include "applicationtitle.h"

namespace shell {
namespace {

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 128, 256}) {
    icon.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace

void PrepareApplication(Application& application, const char* desktopFileName) {
  ApplicationTitle();
  application.setWindowIcon(ProgramIcon());
  application.setApplicationVersion(QStringLiteral(QUIZ_VERSION));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopFileName));
}

}  // namespace shell
