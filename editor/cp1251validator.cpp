#include "editor/cp1251validator.h"

#include "shell/textbridge.h"

namespace editor {

QValidator::State Cp1251Validator::validate(QString& input, int& position) const {
  const QString stored = shell::AsStored(input);
  if (stored == input) return Acceptable;
  // The cursor stays after the same characters: those before it, as they are stored.
  position = static_cast<int>(shell::AsStored(input.left(position)).size());
  input = stored;
  return Acceptable;
}

}  // namespace editor
