// JSON: an array of {"question": text, "options": [three texts], "answer": 1..3},
// with "key": text in place of "answer" where the key matches no option or several.
#pragma once

#include "quizfile/formats/format.h"

namespace quizfile {

class JsonReader : public FormatReader {
 public:
  void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) override;
};

class JsonWriter : public FormatWriter {
 public:
  std::optional<std::string> CannotCarry(const StoredQuestion&) const override {
    return std::nullopt;
  }
  bool CarriesEverything() const override { return true; }
  void Begin(std::ostream& out) override;
  void Write(std::ostream& out, const StoredQuestion& question) override;
  void End(std::ostream& out) override;

 private:
  bool first_ = true;
  std::string line_;  // one question's text, kept to spare an allocation per question
};

}  // namespace quizfile
