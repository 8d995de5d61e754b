/*
 * Gives the application object its program-wide settings, so RunProgram calls it after building
 * that object and before creating the main window.
 */
#include "common/shell/runprogram.h"

#include "common/shell/applicationtitle.h"
#include "resources/programicon.h"

namespace shell {

void PrepareApplication(Application& application, const char* desktopFileName) {
  ApplicationTitle();
  application.setWindowIcon(resources::ProgramIcon());
  application.setApplicationVersion(QStringLiteral(QUIZ_VERSION));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopFileName));
}

}  // namespace shell
