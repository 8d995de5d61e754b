#include "shell/applicationtitle.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace shell {

QString TitleFromExecutableName(const QString& fileName) {
  const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
  if (stem.isEmpty()) return stem;
  return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() {
  // Worked out once: the executable's name does not change while it runs.
  static const QString title =
      TitleFromExecutableName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  return title;
}

}  // namespace shell
