// Whole-file reads and writes in Qt's terms, for the GUI tests that compare with what a
// window shows or holds.
#pragma once

#include <QByteArray>
#include <QString>

namespace support {

// The whole content of `name`; empty when it can't be read.
QByteArray ReadWholeFile(const QString& name);

// Writes `bytes` as the whole content of `name`; false when that fails.
bool WriteWholeFile(const QString& name, const QByteArray& bytes);

}  // namespace support
