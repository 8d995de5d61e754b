/*
 * Moves the whole process into a temporary folder and back, and reads and writes whole files whose
 * relative names resolve against the current folder.
 */
#include "tests/support/tempcurrentdir.h"

#include <QDir>
#include <QFile>

namespace support {

TempCurrentDir::TempCurrentDir() : previous_(QDir::currentPath()) {
  QDir::setCurrent(dir_.path());
}

// This body runs before `dir_` is destroyed, so the folder is no longer current when it is
// removed.
TempCurrentDir::~TempCurrentDir() { QDir::setCurrent(previous_); }

QString TempCurrentDir::path() const { return QDir::currentPath(); }

QByteArray ReadBytes(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool WriteBytes(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

}  // namespace support
