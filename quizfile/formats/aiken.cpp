#include "quizfile/formats/aiken.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "quizfile/model/utf8converter.h"
#include "quizfile/messages/messages.h"
#include "quizfile/formats/textlines.h"

namespace quizfile {
namespace {

constexpr std::string_view kBlanks = " \t";

bool IsBlankCharacter(char c) { return c == ' ' || c == '\t'; }

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(kBlanks) == std::string_view::npos;
}

bool IsLabelEnd(char c) { return c == ')' || c == '.'; }

// "A) text", "B.text": the letter, and the text after it.
bool ParseOption(std::string_view line, char& letter, std::string_view& text) {
  if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z' || !IsLabelEnd(line[1])) return false;
  letter = line[0];
  text = Trimmed(line.substr(2));
  return true;
}

// A capital Cyrillic letter (in UTF-8, U+0401 or U+0410 to U+042F) at the start, as
// on a Russian keyboard: "А)" looks like "A)" and is not.
bool StartsWithCyrillicCapital(std::string_view text) {
  if (text.size() < 2) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  const auto next = static_cast<unsigned char>(text[1]);
  return (lead == 0xD0 && next >= 0x90 && next <= 0xAF) || (lead == 0xD0 && next == 0x81);
}

bool IsCyrillicLabel(std::string_view line) {
  return StartsWithCyrillicCapital(line) && line.size() > 2 && IsLabelEnd(line[2]);
}

// "ANSWER: B" or "ANSWER: B) text": the text after the tag; its first letter counts.
bool ParseAnswer(std::string_view line, std::string_view& answer) {
  constexpr std::string_view kTag = "ANSWER:";
  if (line.substr(0, kTag.size()) != kTag) return false;
  answer = Trimmed(line.substr(kTag.size()));
  return true;
}

const char* kLatinHint = Marked("Aiken's labels are the Latin letters A, B, C");

// Moodle trims every line as PHP's trim() does, a vertical tab too, so a text with
// blanks at either end would come back without them. Its two ends only are looked at:
// a million questions are.
bool IsTrimmedOff(char c) { return IsBlankCharacter(c) || c == '\v'; }

bool EndsTrimmed(std::string_view text) {
  return text.empty() || (!IsTrimmedOff(text.front()) && !IsTrimmedOff(text.back()));
}

// Whether the reader brings the text back as it is: one line, nothing trimmed off.
bool ComesBack(std::string_view text) { return EndsTrimmed(text) && !HasLineBreak(text); }

// Moodle reads "B)" alone as no option (an option's label is followed by a blank).
bool OptionComesBack(std::string_view option) { return !option.empty() && ComesBack(option); }

// Moodle skips a line shorter than two bytes, and takes one that starts with a label
// or ANSWER: for an option or the end; a Windows-1251 letter above ASCII is two bytes
// of UTF-8.
bool QuestionLineComesBack(std::string_view text) {
  if (text.size() < 2 && (text.empty() || static_cast<unsigned char>(text[0]) < 0x80)) return false;
  if (text[0] >= 'A' && text[0] <= 'Z' && IsLabelEnd(text[1])) return false;
  return !text.starts_with("ANSWER:");
}

// One question being read: its lines until ANSWER.
struct Pending {
  TextQuestion question;
  bool open = false;
};

// Reads a question's option and ANSWER lines into `pending`; whether the question ends.
class QuestionLines {
 public:
  // `whole` is the line as read, `line` the part of it that is not blank.
  QuestionLines(Pending& pending, std::string_view whole) : pending_(pending), whole_(whole) {}

  bool Take(std::string_view line, std::size_t number) {
    line_ = line;
    std::string_view answer;
    if (ParseAnswer(line, answer)) {
      Answer(answer, number);
      return true;
    }
    char letter = '\0';
    std::string_view text;
    if (ParseOption(line, letter, text)) {
      Option(letter, text, number);
    } else if (IsCyrillicLabel(line)) {
      Refuse(Format(Tr("\"{}\" starts with a Cyrillic letter; {}"),
                    {std::string(line), Tr(kLatinHint)}),
             number, line);
    } else {
      Refuse(Format(Tr("\"{}\" is neither an option nor the ANSWER line"), {std::string(line)}),
             number, line);
    }
    return false;
  }

 private:
  // Moodle counts an option by its place, so its label must say that place.
  void Option(char letter, std::string_view text, std::size_t number) {
    TextQuestion& question = pending_.question;
    question.places.push_back(
        {number, ColumnAt(whole_, static_cast<std::size_t>(text.data() - whole_.data()))});
    const char expected = static_cast<char>('A' + question.options.size());
    if (letter != expected && expected <= 'Z') {
      Refuse(Format(Tr("option {} is labelled {} where {} was expected"),
                    {std::to_string(question.options.size() + 1), std::string(1, letter),
                     std::string(1, expected)}),
             number, line_);
    }
    question.options.emplace_back(text);
  }

  void Answer(std::string_view answer, std::size_t number) {
    TextQuestion& question = pending_.question;
    const char letter = answer.empty() ? '\0' : answer[0];
    const bool names =
        letter >= 'A' && static_cast<std::size_t>(letter - 'A') < question.options.size();
    if (names) {
      question.answer = letter - 'A' + 1;
    } else if (StartsWithCyrillicCapital(answer)) {
      Refuse(
          Format(Tr("\"ANSWER: {}\" names no option; {}"), {std::string(answer), Tr(kLatinHint)}),
          number, answer);
    } else {
      Refuse(Format(Tr("\"{}\" names no option"), {"ANSWER: " + std::string(answer)}), number,
             answer.empty() ? line_ : answer);
    }
  }

  // At `at`, a piece of the line being read.
  void Refuse(std::string message, std::size_t number, std::string_view at) {
    if (!pending_.question.problems.empty()) return;
    const auto offset = static_cast<std::size_t>(at.data() - whole_.data());
    pending_.question.Refuse(std::move(message), TextPlace{number, ColumnAt(whole_, offset)});
  }

  Pending& pending_;
  std::string_view whole_;
  std::string_view line_;  // the part of it that is not blank
};

// The most a question's text can come to: its texts' UTF-8 and what stands around them.
std::size_t MostBytes(const Utf8Converter& utf8, const StoredQuestion& question) {
  std::size_t room = utf8.Room(question.question.size()) + 1;
  for (std::string_view option : question.options)
    room += std::string_view("A) \n").size() + utf8.Room(option.size());
  return room + std::string_view("ANSWER: A\n\n").size();
}

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

}  // namespace

// Whether a line is one of a question's own after its text: an option, or its end.
bool ContinuesQuestion(std::string_view line) {
  char letter = '\0';
  std::string_view text;
  return ParseOption(line, letter, text) || ParseAnswer(line, text) || IsCyrillicLabel(line);
}

// Line by line, each trimmed, as Moodle reads it: ANSWER ends a question, and blank
// lines inside one are skipped. A line that starts no option after a blank one starts
// the next question, the one before it lacking its ANSWER.
void AikenReader::ReadAll(std::istream& in, Report&, const QuestionTaker& take) {
  TextLines lines(in);
  Pending pending;
  auto finish = [&](const char* missing) {
    if (!pending.open) return;
    if (missing != nullptr && pending.question.problems.empty())
      pending.question.Refuse(Tr(missing));
    take(std::move(pending.question));
    pending = Pending{};
  };
  std::string read;
  bool afterBlank = false;
  while (lines.Next(read)) {
    const std::string_view line = Trimmed(read);
    if (line.empty()) {
      afterBlank = true;
      continue;
    }
    if (pending.open && afterBlank && !ContinuesQuestion(line)) finish(Marked("no ANSWER line"));
    afterBlank = false;
    if (!pending.open) {
      pending.open = true;
      pending.question.question = std::string(line);
      pending.question.line = lines.Number();
      pending.question.places.push_back(
          {lines.Number(), ColumnAt(read, static_cast<std::size_t>(line.data() - read.data()))});
      continue;
    }
    if (QuestionLines(pending, read).Take(line, lines.Number())) finish(nullptr);
  }
  finish(Marked("no ANSWER line"));
}

// Nearly every question comes back whole, so which rule one breaks is worked out only
// for the rare one that does not.
std::optional<std::string> AikenWriter::CannotCarry(const StoredQuestion& question) const {
  const std::string_view text = question.question;
  const auto& options = question.options;
  if (QuestionLineComesBack(text) && ComesBack(text) &&
      std::all_of(options.begin(), options.end(), OptionComesBack)) {
    return std::nullopt;
  }
  if (IsBlank(text)) return Tr("Aiken cannot carry an empty question");
  if (HasLineBreak(text) || std::any_of(options.begin(), options.end(), HasLineBreak)) {
    return Tr("Aiken cannot carry a line break");
  }
  if (!ComesBack(text) || !std::all_of(options.begin(), options.end(), ComesBack)) {
    return Tr("Aiken cannot carry blanks at either end of a text");
  }
  if (std::any_of(options.begin(), options.end(), [](std::string_view o) { return o.empty(); })) {
    return Tr("Aiken cannot carry an empty option: Moodle reads a label alone as no option");
  }
  if (text.size() < 2)
    return Tr("Aiken cannot carry a question of one character: Moodle skips such a line");
  return Tr(
      "Aiken cannot carry a question that starts like an option (\"A) \", \"B. \") or with "
      "ANSWER:");
}

// Written in place into a buffer that only grows: a million questions are written, and
// checking for room at every character cost more than converting them.
void AikenWriter::Write(std::ostream& out, const StoredQuestion& question) {
  const Utf8Converter& utf8 = PlainUtf8();
  text_.resize(std::max(text_.size(), MostBytes(utf8, question)));
  char* const begin = text_.data();
  char* at = utf8.Put(begin, question.question);
  *at++ = '\n';
  char letter = 'A';
  for (std::string_view option : question.options) {
    *at++ = letter++;
    *at++ = ')';
    *at++ = ' ';
    at = utf8.Put(at, option);
    *at++ = '\n';
  }
  at = Put(at, "ANSWER: ");
  *at++ = static_cast<char>('A' + question.answer - 1);
  at = Put(at, "\n\n");
  out.write(begin, at - begin);
}

}  // namespace quizfile
