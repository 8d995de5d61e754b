#include "quizfile/formats/csv.h"

#include <algorithm>
#include <array>
#include <vector>

#include "quizfile/model/codepage.h"
#include "quizfile/model/utf8converter.h"
#include "quizfile/messages/messages.h"
#include "quizfile/formats/textlines.h"

namespace quizfile {
namespace {

constexpr std::array<const char*, 5> kHeader = {"question", "option1", "option2", "option3",
                                                "answer"};
constexpr char kCandidateSeparators[] = {',', ';', '\t'};

bool IsAnswerNumber(std::string_view text) { return text == "1" || text == "2" || text == "3"; }

// A quoted field's UTF-8: each quote doubled.
const Utf8Converter& QuotedText() {
  static constexpr Utf8Converter::Escape kEscapes[] = {{'"', "\"\""}};
  static const Utf8Converter converter(kEscapes);
  return converter;
}

// The separator is the first candidate the header line holds.
char DetectSeparator(std::istream& in) {
  const std::streampos start = in.tellg();
  std::string firstLine;
  std::getline(in, firstLine);
  in.clear();
  in.seekg(start);
  for (char c : firstLine) {
    for (char candidate : kCandidateSeparators) {
      if (c == candidate) return c;
    }
  }
  return ',';
}

// Splits the input into records of fields, quotes and line breaks inside quotes
// honoured; each record with the line it starts on.
class RecordSplitter {
 public:
  RecordSplitter(std::istream& in, char separator) : in_(in), separator_(separator) {}

  bool Next(std::vector<std::string>& fields, std::vector<bool>& quotedFields, std::size_t& line) {
    fields.assign(1, std::string());
    quotedFields.assign(1, false);
    line = line_;
    bool quoted = false;
    bool any = false;
    for (int c = in_.get(); c != std::char_traits<char>::eof(); c = in_.get()) {
      any = true;
      const char ch = static_cast<char>(c);
      if (quoted) {
        if (ch == '"' && in_.peek() == '"') {
          fields.back().push_back(static_cast<char>(in_.get()));
        } else if (ch == '"') {
          quoted = false;
        } else {
          if (ch == '\n') ++line_;
          fields.back().push_back(ch);
        }
      } else if (ch == '"') {
        quoted = true;
        quotedFields.back() = true;
      } else if (ch == separator_) {
        fields.emplace_back();
        quotedFields.push_back(false);
      } else if (ch == '\r' && in_.peek() == '\n') {
        continue;
      } else if (ch == '\n') {
        ++line_;
        return true;
      } else {
        fields.back().push_back(ch);
      }
    }
    return any;
  }

 private:

  std::istream& in_;
  char separator_;
  std::size_t line_ = 1;
};

bool IsEmptyRecord(const std::vector<std::string>& fields) {
  return fields.size() == 1 && fields.front().empty();
}

bool IsHeader(const std::vector<std::string>& fields) {
  if (fields.size() != kHeader.size()) return false;
  for (std::size_t i = 0; i < kHeader.size(); ++i) {
    if (fields[i] != kHeader[i]) return false;
  }
  return true;
}

// The whole input, to tell UTF-8 from Windows-1251 before any field is read; a line
// end never falls inside a UTF-8 character.
bool InputIsUtf8(std::istream& in) {
  const std::streampos start = in.tellg();
  std::string line;
  bool valid = true;
  while (valid && std::getline(in, line)) valid = IsUtf8(line);
  in.clear();
  in.seekg(start);
  return valid;
}

// An empty answer in quotes is an empty key; without quotes, no answer at all.
TextQuestion QuestionOf(std::vector<std::string>& fields, bool answerQuoted, std::size_t line) {
  TextQuestion question;
  question.line = line;
  if (fields.size() != kHeader.size()) {
    question.problems.push_back(
        Format(Tr("{} fields; a line needs five"), {std::to_string(fields.size())}));
    return question;
  }
  question.question = std::move(fields[0]);
  question.options = {std::move(fields[1]), std::move(fields[2]), std::move(fields[3])};
  if (IsAnswerNumber(fields[4])) {
    question.answer = fields[4][0] - '0';
  } else if (fields[4].empty() && !answerQuoted) {
    question.problems.push_back(Tr("no answer"));
  } else {
    question.key = std::move(fields[4]);
  }
  return question;
}

void SkipByteOrderMark(std::istream& in) {
  if (in.peek() != 0xEF) return;
  const std::streampos start = in.tellg();
  std::string mark(3, '\0');
  in.read(mark.data(), 3);
  if (!DropByteOrderMark(mark)) in.seekg(start);
}

}  // namespace

// The first record is the header; without one, it is reported and read as a question.
void CsvReader::ReadAll(std::istream& in, Report& report, const QuestionTaker& take) {
  const bool utf8 = InputIsUtf8(in);
  if (utf8) {
    SkipByteOrderMark(in);
  } else {
    report.Note(0, Tr("not UTF-8; read as Windows-1251"));
  }
  RecordSplitter records(in, DetectSeparator(in));
  std::vector<std::string> fields;
  std::vector<bool> quoted;
  std::size_t line = 0;
  for (bool first = true; records.Next(fields, quoted, line); first = false) {
    if (!utf8) {
      for (std::string& field : fields) field = ToUtf8(field);
    }
    if (first && IsHeader(fields)) continue;
    if (first) report.Problem(line, Tr("the first line is not the header question,option1,option2,option3,answer"));
    if (IsEmptyRecord(fields)) continue;
    take(QuestionOf(fields, quoted.size() == kHeader.size() && quoted.back(), line));
  }
}

// A key text that reads as a number would select an option on the way back.
std::optional<std::string> CsvWriter::CannotCarry(const StoredQuestion& question) const {
  if (question.answer == 0 && IsAnswerNumber(question.key)) {
    return Tr("CSV cannot carry a key \"1\", \"2\" or \"3\" that matches no option");
  }
  return std::nullopt;
}

void CsvWriter::Begin(std::ostream& out) {
  if (excel_) out << "\xEF\xBB\xBF";
  const char separator = excel_ ? ';' : ',';
  for (std::size_t i = 0; i < kHeader.size(); ++i) {
    if (i > 0) out << separator;
    out << kHeader[i];
  }
  out << "\r\n";
}

void CsvWriter::Write(std::ostream& out, const StoredQuestion& question) {
  const char separator = excel_ ? ';' : ',';
  text_.clear();
  Field(question.question);
  for (std::string_view option : question.options) {
    text_ += separator;
    Field(option);
  }
  text_ += separator;
  if (question.answer > 0) {
    text_ += static_cast<char>('0' + question.answer);
  } else {
    Field(question.key);
  }
  text_ += "\r\n";
  out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

// Quoted whenever a reader could take the text otherwise: separators, quotes, line
// breaks, or an empty key that would read as no answer.
// The characters looked for are ASCII, the same bytes in Windows-1251 as in UTF-8.
void CsvWriter::Field(std::string_view cp1251) {
  const bool plain = std::none_of(cp1251.begin(), cp1251.end(), [](char c) {
    return c == ',' || c == ';' || c == '\t' || c == '"' || c == '\r' || c == '\n';
  });
  if (plain && !cp1251.empty()) {
    PlainUtf8().Append(text_, cp1251);
    return;
  }
  text_ += '"';
  QuotedText().Append(text_, cp1251);
  text_ += '"';
}

}  // namespace quizfile
