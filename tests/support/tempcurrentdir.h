// A fresh empty folder as the current directory for one test, removed afterwards.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace support {

class TempCurrentDir {
 public:
  TempCurrentDir();
  ~TempCurrentDir();
  TempCurrentDir(const TempCurrentDir&) = delete;
  TempCurrentDir& operator=(const TempCurrentDir&) = delete;

  // The folder's absolute path, as the current directory reports it.
  QString path() const;

 private:
  QString previous_;
  QTemporaryDir dir_;
};

// The whole content of `name`, or an empty array when it can't be read.
QByteArray ReadBytes(const QString& name);

// Writes `bytes` as the whole content of `name`; false when that fails.
bool WriteBytes(const QString& name, const QByteArray& bytes);

}  // namespace support
