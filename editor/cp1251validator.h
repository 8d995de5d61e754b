// Keeps an entry field to what a test file can hold: characters Windows-1251 lacks show as "?".
#pragma once

#include <QValidator>

namespace editor {

class Cp1251Validator : public QValidator {
 public:
  using QValidator::QValidator;

  // Rewrites `input` as it will be stored; every input is acceptable after that.
  State validate(QString& input, int& position) const override;
};

}  // namespace editor
