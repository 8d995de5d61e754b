// CSV as RFC 4180 has it: a header "question,option1,option2,option3,answer" (or its
// Russian, or none), the separator ',' ';' or tab, the answer a number 1 to 3 or the
// key's text.
#pragma once

#include "quizfile/formats/format.h"

namespace quizfile {

class CsvReader : public FormatReader {
 public:
  explicit CsvReader(const ReadingOptions& options) : options_(options) {}
  // One pass over any stream, a pipe too: UTF-8, or Windows-1251 where the first line
  // that is not ASCII is not valid UTF-8.
  void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) override;

 private:
  ReadingOptions options_;
};

class CsvWriter : public FormatWriter {
 public:
  explicit CsvWriter(bool excel) : excel_(excel) {}
  std::optional<std::string> CannotCarry(const StoredQuestion& question) const override;
  void Begin(std::ostream& out) override;
  void Write(std::ostream& out, const StoredQuestion& question) override;

 private:
  // Quoted where it must be, or where `quoted` asks: a quoted answer is a text.
  void Field(std::string_view cp1251, bool quoted = false);

  bool excel_;
  std::string text_;  // one question's line, kept to spare allocations
};

}  // namespace quizfile
