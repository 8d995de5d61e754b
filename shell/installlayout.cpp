#include "shell/installlayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

std::optional<QString> DataFolderOf(const QString& executablePath) {
  // Both folders are relative to the prefix, so the layout holds wherever it is installed.
  const QString programFolder = QFileInfo(executablePath).absolutePath();
  const QString tail = QStringLiteral("/" QUIZ_PROGRAM_SUBDIR);
  if (!programFolder.endsWith(tail)) return std::nullopt;
  const QString prefix = programFolder.chopped(tail.size());
  return QDir::cleanPath(prefix + QStringLiteral("/" QUIZ_DATA_SUBDIR));
}

std::optional<QString> InstalledDataFolder() {
  // The real executable, not the link in bin/ it may have been started through; read
  // from the system because no application object exists yet when this is asked.
  static const std::optional<QString> folder =
      DataFolderOf(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
  return folder;
}

QString CurrentOrShippedFile(const QString& fileName, const std::optional<QString>& dataFolder) {
  const QString current = QDir::current().absoluteFilePath(fileName);
  if (!dataFolder || QFileInfo::exists(current)) return current;
  const QString shipped = QDir(*dataFolder).absoluteFilePath(fileName);
  return QFileInfo::exists(shipped) ? shipped : current;
}

}  // namespace shell
