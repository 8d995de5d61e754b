#include "shell/textbridge.h"

#include "testfiles/cp1251.h"

namespace shell {

std::string SlotBytes(const QString& text) { return testfiles::Cp1251FromUtf8(text.toStdString()); }

QString WindowText(std::string_view bytes) {
  return QString::fromStdString(testfiles::Utf8FromCp1251(bytes));
}

QString AsStored(const QString& text) { return WindowText(SlotBytes(text)); }

// Only the texts inside the files are Windows-1251: the editor names its files in the
// system's own encoding, so the runner finds them under the same name.
std::string FileName(const QString& typed) { return typed.toStdString(); }

QString TypedName(const std::string& fileName) { return QString::fromStdString(fileName); }

}  // namespace shell
