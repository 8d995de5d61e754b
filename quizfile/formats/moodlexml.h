// Moodle XML: a <quiz> of <question type="..."> elements. Its multichoice questions
// with one right answer of three come in, read as Moodle reads them; categories are
// skipped and every other kind refused by name. Written back as such questions with
// plain-text texts, which Moodle's XML import takes as they stand.
#pragma once

#include "quizfile/formats/format.h"

namespace quizfile {

class MoodleXmlReader : public FormatReader {
 public:
  void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) override;
  bool DecodesItself() const override { return true; }
};

class MoodleXmlWriter : public FormatWriter {
 public:
  bool NeedsOneRightOption() const override { return true; }
  std::optional<std::string> CannotCarry(const StoredQuestion& question) const override;
  void Begin(std::ostream& out) override;
  void Write(std::ostream& out, const StoredQuestion& question) override;
  void End(std::ostream& out) override;

 private:
  std::size_t written_ = 0;
  std::string text_;  // one question's text, kept to spare allocations
};

}  // namespace quizfile
