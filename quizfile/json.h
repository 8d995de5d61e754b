// JSON: an array of {"question": text, "options": [three texts], "answer": 1..3},
// with "key": text in place of "answer" where the key matches no option or several.
#pragma once

#include "quizfile/format.h"

namespace quizfile {

class JsonReader : public FormatReader {
 public:
  void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) override;
};

class JsonWriter : public FormatWriter {
 public:
  std::optional<std::string> CannotCarry(const TextQuestion&) const override { return std::nullopt; }
  void Begin(std::ostream& out) override;
  void Write(std::ostream& out, const TextQuestion& question, std::size_t number) override;
  void End(std::ostream& out) override;

 private:
  bool first_ = true;
};

}  // namespace quizfile
