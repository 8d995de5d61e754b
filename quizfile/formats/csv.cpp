#include "quizfile/formats/csv.h"

#include <algorithm>
#include <array>
#include <vector>

#include "quizfile/model/codepage.h"
#include "quizfile/model/utf8converter.h"
#include "quizfile/messages/messages.h"
#include "quizfile/formats/csvheader.h"
#include "quizfile/formats/textlines.h"

namespace quizfile {
namespace {

constexpr std::size_t kColumns = 5;
constexpr std::array<const char*, kColumns> kHeader = {"question", "option1", "option2", "option3",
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

// A field as read: its text, whether it was quoted, and where its text starts.
struct Fields {
  std::vector<std::string> texts;
  std::vector<bool> quoted;
  std::vector<TextPlace> places;

  void Start(TextPlace at) {
    texts.emplace_back();
    quoted.push_back(false);
    places.push_back(at);
  }
};

// Splits the input into records of fields, quotes and line breaks inside quotes
// honoured; each record with the line it starts on, each field with its place.
class RecordSplitter {
 public:
  RecordSplitter(std::istream& in, char separator, bool utf8) : in_(in), separator_(separator), utf8_(utf8) {}

  bool Next(Fields& fields, std::size_t& line) {
    fields = Fields{};
    fields.Start(Here());
    line = line_;
    bool quoted = false;
    bool any = false;
    for (int c = in_.get(); c != std::char_traits<char>::eof(); c = in_.get()) {
      any = true;
      const char ch = static_cast<char>(c);
      Advance(ch);
      if (quoted) {
        if (ch == '"' && in_.peek() == '"') {
          fields.texts.back().push_back(static_cast<char>(in_.get()));
          Advance('"');
          fields.places.back().column = 0;  // the text no longer stands there as read
        } else if (ch == '"') {
          quoted = false;
        } else {
          if (ch == '\n') NewLine();
          fields.texts.back().push_back(ch);
        }
      } else if (ch == '"') {
        quoted = true;
        fields.quoted.back() = true;
        fields.places.back() = Here();
      } else if (ch == separator_) {
        fields.Start(Here());
      } else if (ch == '\r' && in_.peek() == '\n') {
        continue;
      } else if (ch == '\n') {
        NewLine();
        return true;
      } else {
        fields.texts.back().push_back(ch);
      }
    }
    return any;
  }

 private:
  TextPlace Here() const { return {line_, column_}; }
  void Advance(char c) {
    if (!utf8_ || (static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++column_;
  }
  void NewLine() {
    ++line_;
    column_ = 1;
  }

  std::istream& in_;
  char separator_;
  bool utf8_;
  std::size_t line_ = 1;
  std::size_t column_ = 1;  // of the next character
};

bool IsEmptyRecord(const std::vector<std::string>& fields) {
  return fields.size() == 1 && fields.front().empty();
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

// The option other than option `number` whose text is that number, or 0.
int OptionNamedByText(const TextQuestion& question, std::string_view answer, int number) {
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    const int place = static_cast<int>(i) + 1;
    if (place != number && question.options[i] == answer) return place;
  }
  return 0;
}

// A number 1 to 3 is the option at that place, unless another option's text is that
// number: then the teacher may have meant either, and only the command line (or quotes,
// which mark a spreadsheet's text) can say which.
void ReadAnswer(TextQuestion& question, std::string& answer, bool quoted, AnswerReading reading) {
  if (answer.empty() && !quoted) {
    question.Refuse(Tr("no answer"));
    return;
  }
  if (reading == AnswerReading::Texts || !IsAnswerNumber(answer)) {
    question.key = std::move(answer);
    return;
  }
  const int number = answer[0] - '0';
  const int byText = OptionNamedByText(question, answer, number);
  if (byText == 0 || reading == AnswerReading::Numbers) {
    question.answer = number;
  } else if (quoted) {
    question.key = std::move(answer);
  } else {
    question.Refuse(Format(Tr("the answer {} is option {} (\"{}\") by its number and option {} by its "
                              "text; --answers numbers or --answers texts says which"),
                           {answer, std::to_string(number),
                            question.options[static_cast<std::size_t>(number) - 1], std::to_string(byText)}));
  }
}

TextQuestion QuestionOf(Fields& fields, std::size_t line, AnswerReading reading) {
  TextQuestion question;
  question.line = line;
  std::vector<std::string>& texts = fields.texts;
  if (texts.size() != kColumns) {
    question.Refuse(Format(Tr("{} fields; a line needs five"), {std::to_string(texts.size())}));
    return question;
  }
  question.question = std::move(texts[0]);
  question.options = {std::move(texts[1]), std::move(texts[2]), std::move(texts[3])};
  question.places.assign(fields.places.begin(), fields.places.begin() + 4);
  ReadAnswer(question, texts[4], fields.quoted[4], reading);
  return question;
}

void SkipByteOrderMark(std::istream& in) {
  if (in.peek() != 0xEF) return;
  const std::streampos start = in.tellg();
  std::string mark(3, '\0');
  in.read(mark.data(), 3);
  if (!DropByteOrderMark(mark)) in.seekg(start);
}

// Whether the right option's number is another option's text, which would make the
// number ambiguous on the way back; the key's text, quoted, says it instead.
bool NumberIsAlsoAText(const StoredQuestion& question) {
  const char digit[] = {static_cast<char>('0' + question.answer), '\0'};
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    if (static_cast<int>(i) + 1 != question.answer && question.options[i] == digit) return true;
  }
  return false;
}

}  // namespace

// The first record is the header, unless the command line says there is none; another
// first line is reported and read as a question.
void CsvReader::ReadAll(std::istream& in, Report& report, const QuestionTaker& take) {
  const bool utf8 = InputIsUtf8(in);
  if (utf8) {
    SkipByteOrderMark(in);
  } else {
    report.Note(0, Tr("not UTF-8; read as Windows-1251"));
  }
  RecordSplitter records(in, DetectSeparator(in), utf8);
  Fields fields;
  std::size_t line = 0;
  for (bool first = true; records.Next(fields, line); first = false) {
    if (!utf8) {
      for (std::string& field : fields.texts) field = ToUtf8(field);
    }
    if (first && options_.header) {
      if (IsCsvHeader(fields.texts)) continue;
      report.Problem(line, Format(Tr("the first line is no header; the headers understood are {} "
                                     "(--no-header reads it as a question)"),
                                  {CsvHeadersUnderstood()}));
    }
    if (IsEmptyRecord(fields.texts)) continue;
    take(QuestionOf(fields, line, options_.answers));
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
  if (question.answer > 0 && !NumberIsAlsoAText(question)) {
    text_ += static_cast<char>('0' + question.answer);
  } else {
    Field(question.key, question.answer > 0);
  }
  text_ += "\r\n";
  out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

// Quoted whenever a reader could take the text otherwise: separators, quotes, line
// breaks, or an empty key that would read as no answer.
// The characters looked for are ASCII, the same bytes in Windows-1251 as in UTF-8.
void CsvWriter::Field(std::string_view cp1251, bool quoted) {
  const bool plain = std::none_of(cp1251.begin(), cp1251.end(), [](char c) {
    return c == ',' || c == ';' || c == '\t' || c == '"' || c == '\r' || c == '\n';
  });
  if (plain && !cp1251.empty() && !quoted) {
    PlainUtf8().Append(text_, cp1251);
    return;
  }
  text_ += '"';
  QuotedText().Append(text_, cp1251);
  text_ += '"';
}

}  // namespace quizfile
