#include "quizfile/formats/csv.h"

#include <algorithm>
#include <array>
#include <vector>

#include "quizfile/model/codepage.h"
#include "quizfile/model/utf8converter.h"
#include "quizfile/messages/messages.h"
#include "quizfile/formats/csvheader.h"
#include "quizfile/formats/csvrecords.h"

namespace quizfile {
namespace {

constexpr std::size_t kColumns = 5;
constexpr std::array<const char*, kColumns> kHeader = {"question", "option1", "option2", "option3",
                                                       "answer"};

bool IsAnswerNumber(std::string_view text) { return text == "1" || text == "2" || text == "3"; }

// A quoted field's UTF-8: each quote doubled.
const Utf8Converter& QuotedText() {
  static constexpr Utf8Converter::Escape kEscapes[] = {{'"', "\"\""}};
  static const Utf8Converter converter(kEscapes);
  return converter;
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
    question.Refuse(
        Format(Tr("the answer {} is option {} (\"{}\") by its number and option {} by its "
                  "text; --answers numbers or --answers texts says which"),
               {answer, std::to_string(number),
                question.options[static_cast<std::size_t>(number) - 1], std::to_string(byText)}));
  }
}

TextQuestion QuestionOf(CsvRecord& record, AnswerReading reading) {
  TextQuestion question;
  question.line = record.line;
  if (record.tooLong) {
    question.Refuse(Format(Tr("the line is longer than any question can be (over {} bytes)"),
                           {std::to_string(CsvRecords::kMostRecordBytes)}));
    return question;
  }
  std::vector<std::string>& texts = record.texts;
  if (record.fieldCount != kColumns) {
    question.Refuse(
        Format(Tr("{} fields; a line needs five"), {std::to_string(record.fieldCount)}));
    return question;
  }
  question.question = std::move(texts[0]);
  question.options = {std::move(texts[1]), std::move(texts[2]), std::move(texts[3])};
  question.places.assign(record.places.begin(), record.places.begin() + 4);
  ReadAnswer(question, texts[4], record.quoted[4], reading);
  return question;
}

enum class Encoding { Unknown, Utf8, Cp1251 };

bool IsAscii(const std::vector<std::string>& texts) {
  return std::all_of(texts.begin(), texts.end(), [](const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0x80U) == 0; });
  });
}

bool AllUtf8(const std::vector<std::string>& texts) {
  return std::all_of(texts.begin(), texts.end(),
                     [](const std::string& text) { return IsUtf8(text); });
}

// The text's encoding, told in one pass by its first line that is not ASCII: UTF-8
// where that line is valid UTF-8, Windows-1251 otherwise (a note says so). A later line
// of the other kind would be read wrong either way: it is reported.
class EncodingOfText {
 public:
  // Makes the record's texts UTF-8; why it cannot be, or nothing.
  std::optional<std::string> Convert(CsvRecord& record, Report& report) {
    if (IsAscii(record.texts)) return std::nullopt;
    const bool utf8 = AllUtf8(record.texts);
    if (encoding_ == Encoding::Unknown) {
      encoding_ = utf8 ? Encoding::Utf8 : Encoding::Cp1251;
      if (!utf8) report.Note(0, Tr("not UTF-8; read as Windows-1251"));
    }
    if (encoding_ == Encoding::Utf8) {
      if (utf8) return std::nullopt;
      return Tr("the line is not UTF-8, though the lines before it are");
    }
    if (utf8) return Tr("the line is UTF-8, though the lines before it are Windows-1251");
    for (std::string& text : record.texts) text = ToUtf8(text);
    for (TextPlace& place : record.places) place.column = 0;  // counted as UTF-8 on the way
    return std::nullopt;
  }

 private:
  Encoding encoding_ = Encoding::Unknown;
};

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
  CsvRecords records(in);
  CsvRecord record;
  EncodingOfText encoding;
  for (bool first = true; records.Next(record); first = false) {
    const std::optional<std::string> unreadable = encoding.Convert(record, report);
    if (first && options_.header && !unreadable && !record.tooLong) {
      if (IsCsvHeader(record.texts)) continue;
      report.Problem(record.line,
                     Format(Tr("the first line is no header; the headers understood are {} "
                               "(--no-header reads it as a question)"),
                            {CsvHeadersUnderstood()}));
    }
    if (record.Empty()) continue;
    if (unreadable) {
      TextQuestion question;  // its texts unread, which would only repeat the reason
      question.line = record.line;
      question.Refuse(*unreadable);
      take(std::move(question));
      continue;
    }
    take(QuestionOf(record, options_.answers));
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
