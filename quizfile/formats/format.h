// What every text format offers: reading questions from a stream, writing them to one.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "quizfile/messages/report.h"
#include "quizfile/model/textquestion.h"

namespace quizfile {

using QuestionTaker = std::function<void(TextQuestion&&)>;

// How a CSV answer 1, 2 or 3 is read where an option's text is that number too.
enum class AnswerReading { Either, Numbers, Texts };

// What the command line says of the text being read.
struct ReadingOptions {
  bool header = true;  // CSV: the first line names the columns
  AnswerReading answers = AnswerReading::Either;
};

class FormatReader {
 public:
  virtual ~FormatReader() = default;
  // Hands every question of `in` to `take`, in order; problems of the text as a whole
  // (not of one question) go to `report`.
  virtual void ReadAll(std::istream& in, Report& report, const QuestionTaker& take) = 0;
  // Whether the reader takes the bytes as they are and decodes them itself, as an XML
  // reader does by the encoding the text declares.
  virtual bool DecodesItself() const { return false; }
};

class FormatWriter {
 public:
  virtual ~FormatWriter() = default;
  // Whether the format can say only that one option is right.
  virtual bool NeedsOneRightOption() const { return false; }
  // Why the format cannot carry the question's texts, or nothing when it can.
  virtual std::optional<std::string> CannotCarry(const StoredQuestion& question) const = 0;
  // Whether every question can be written, so that none need be looked at first.
  virtual bool CarriesEverything() const { return false; }
  virtual void Begin(std::ostream&) {}
  // Writes the stored Windows-1251 texts as the format's UTF-8.
  virtual void Write(std::ostream& out, const StoredQuestion& question) = 0;
  virtual void End(std::ostream&) {}
};

enum class FormatName { Aiken, Gift, Csv, Json, MoodleXml };

struct FormatChoice {
  FormatName name = FormatName::Aiken;
  bool excel = false;  // CSV for a spreadsheet: byte-order mark and ';'
};

// The formats' names on the command line: "aiken", "gift", "csv", "json", "xml".
std::vector<std::string> FormatNames();
// The format of such a name.
std::optional<FormatName> FormatFromName(const std::string& name);
// The format a file's extension names: .txt, .gift, .csv, .json, .xml.
std::optional<FormatName> FormatFromExtension(const std::string& fileName);

std::unique_ptr<FormatReader> MakeReader(FormatName name, const ReadingOptions& options = {});
std::unique_ptr<FormatWriter> MakeWriter(const FormatChoice& choice);

// Whether a text holds a line break, which line-based formats cannot carry.
bool HasLineBreak(std::string_view text);

}  // namespace quizfile
