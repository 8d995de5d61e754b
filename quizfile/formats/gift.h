// GIFT, its multiple-choice subset: "::title::" (dropped), the text, then the answers
// "{ =right ~wrong ~wrong }" on one or several lines; "//" comment lines.
#pragma once

#include "quizfile/formats/format.h"

namespace quizfile {

class GiftReader : public FormatReader {
 public:
  void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) override;
};

class GiftWriter : public FormatWriter {
 public:
  bool NeedsOneRightOption() const override { return true; }
  std::optional<std::string> CannotCarry(const StoredQuestion& question) const override;
  void Write(std::ostream& out, const StoredQuestion& question) override;

 private:
  std::string text_;  // one question's text, kept to spare allocations
};

}  // namespace quizfile
