#include "shell/workingfolder.h"

#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "testfiles/testfilepair.h"

namespace shell {
namespace {

const QString kSampleTest = QStringLiteral("Образец");

// The sample is a first-start courtesy: a copy that fails leaves a working, empty folder.
void CopySampleTest(const QString& dataFolder, const QDir& folder) {
  const QString keyFile = QString::fromStdString(testfiles::KeyFileName(kSampleTest.toStdString()));
  for (const QString& name : {kSampleTest, keyFile}) {
    QFile::copy(QDir(dataFolder).filePath(name), folder.filePath(name));
  }
}

}  // namespace

std::optional<QString> ChooseWorkFolder(const std::optional<QString>& requested,
                                        const std::optional<QString>& dataFolder) {
  if (requested) return requested;
  if (!dataFolder) return std::nullopt;
  // Qt reads the same user-dirs.dirs as xdg-user-dir, so this is the documents folder the
  // desktop shows, in the user's language. Where that file names none, Qt says ~/Documents
  // while xdg-user-dir says the home folder; ~/Documents keeps the tests out of the home
  // folder's top, and the manual pages and the README say so.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(documents).filePath(QStringLiteral("Тесты"));
}

std::optional<QString> EnterWorkFolder(const QString& folder,
                                       const std::optional<QString>& dataFolder) {
  // Said in the interface's language: the error box shows these to the teacher or student.
  const QFileInfo info(folder);
  if (info.exists() && !info.isDir()) {
    return QStringLiteral("Нельзя работать в «%1»: это не папка").arg(folder);
  }
  if (!info.exists()) {
    if (!QDir().mkpath(folder))
      return QStringLiteral("Нельзя создать папку тестов «%1»").arg(folder);
    if (dataFolder) CopySampleTest(*dataFolder, QDir(folder));
  }
  if (!QDir::setCurrent(folder))
    return QStringLiteral("Нет доступа к папке тестов «%1»").arg(folder);
  return std::nullopt;
}

}  // namespace shell
