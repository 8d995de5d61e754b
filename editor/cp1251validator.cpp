#include "editor/cp1251validator.h"

#include "common/cp1251.h"

namespace editor {

QString AsStored(const QString& text) {
  return QString::fromStdString(common::Utf8FromCp1251(common::Cp1251FromUtf8(text.toStdString())));
}

QValidator::State Cp1251Validator::validate(QString& input, int& position) const {
  const QString stored = AsStored(input);
  if (stored == input) return Acceptable;
  // The cursor stays after the same characters: those before it, as they are stored.
  position = static_cast<int>(AsStored(input.left(position)).size());
  input = stored;
  return Acceptable;
}

}  // namespace editor
