// The face fontconfig's own command gives for a request: the face a user sees for it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

// The family fc-match names for REQUEST ("MS Sans Serif:lang=ru"); empty if it names none.
inline QString FontconfigFace(const QString& request) {
  QProcess match;
  match.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{family[0]}"), request});
  if (!match.waitForFinished()) return {};
  return QString::fromUtf8(match.readAllStandardOutput());
}

}  // namespace support
