#include "tests/support/qtfiles.h"

#include "tests/support/files.h"

namespace support {

// File names are UTF-8 on this system, which is what Qt hands the system too.
QByteArray ReadWholeFile(const QString& name) {
  return QByteArray::fromStdString(ReadWholeFile(name.toStdString()));
}

bool WriteWholeFile(const QString& name, const QByteArray& bytes) {
  return WriteWholeFile(name.toStdString(), bytes.toStdString());
}

}  // namespace support
