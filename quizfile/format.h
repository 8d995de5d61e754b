// What every text format offers: reading questions from a stream, writing them to one.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "quizfile/report.h"
#include "quizfile/textquestion.h"

namespace quizfile {

using QuestionTaker = std::function<void(TextQuestion&&)>;

class FormatReader {
 public:
  virtual ~FormatReader() = default;
  // Hands every question of `in` to `take`, in order; problems of the text as a whole
  // (not of one question) go to `report`.
  virtual void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) = 0;
};

class FormatWriter {
 public:
  virtual ~FormatWriter() = default;
  // Whether the format can say only that one option is right.
  virtual bool NeedsOneRightOption() const { return false; }
  // Why the format cannot carry the question's texts, or nothing when it can.
  virtual std::optional<std::string> CannotCarry(const TextQuestion& question) const = 0;
  virtual void Begin(std::ostream&) {}
  virtual void Write(std::ostream& out, const TextQuestion& question, std::size_t number) = 0;
  virtual void End(std::ostream&) {}
};

enum class FormatName { Aiken, Gift, Csv, Json };

struct FormatChoice {
  FormatName name = FormatName::Aiken;
  bool excel = false;  // CSV for a spreadsheet: byte-order mark and ';'
};

// The format named on the command line ("aiken", "gift", "csv", "json").
std::optional<FormatName> FormatFromName(const std::string& name);
// The format a file's extension names: .txt, .gift, .csv, .json.
std::optional<FormatName> FormatFromExtension(const std::string& fileName);

std::unique_ptr<FormatReader> MakeReader(FormatName name);
std::unique_ptr<FormatWriter> MakeWriter(const FormatChoice& choice);

// Whether a text holds a line break, which line-based formats cannot carry.
bool HasLineBreak(const std::string& text);

}  // namespace quizfile
