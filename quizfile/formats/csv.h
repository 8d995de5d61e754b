// CSV as RFC 4180 has it: a header "question,option1,option2,option3,answer", the
// separator ',' ';' or tab, the answer a number 1 to 3 or the key's text.
#pragma once

#include "quizfile/formats/format.h"

namespace quizfile {

class CsvReader : public FormatReader {
 public:
  // Reads the whole input once to tell UTF-8 from Windows-1251 (read as such when it
  // is not valid UTF-8), then again for the records.
  void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) override;
  bool NeedsSeekableInput() const override { return true; }
};

class CsvWriter : public FormatWriter {
 public:
  explicit CsvWriter(bool excel) : excel_(excel) {}
  std::optional<std::string> CannotCarry(const StoredQuestion& question) const override;
  void Begin(std::ostream& out) override;
  void Write(std::ostream& out, const StoredQuestion& question) override;

 private:
  void Field(std::string_view cp1251);

  bool excel_;
  std::string text_;  // one question's line, kept to spare allocations
};

}  // namespace quizfile
