// Aiken: the question on one line, options "A) " or "A. " on the following lines,
// "ANSWER: X", blank lines between questions.
#pragma once

#include "quizfile/formats/format.h"

namespace quizfile {

class AikenReader : public FormatReader {
 public:
  void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) override;
};

class AikenWriter : public FormatWriter {
 public:
  bool NeedsOneRightOption() const override { return true; }
  std::optional<std::string> CannotCarry(const StoredQuestion& question) const override;
  void Write(std::ostream& out, const StoredQuestion& question) override;

 private:
  std::string text_;  // one question's text, kept to spare allocations
};

}  // namespace quizfile
