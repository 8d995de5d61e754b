#include "quizfile/formats/aiken.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "quizfile/model/utf8converter.h"
#include "quizfile/messages/messages.h"
#include "quizfile/formats/textlines.h"

namespace quizfile {
namespace {

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// "A) text", "B. text": the letter, and the text after one space.
bool ParseOption(std::string_view line, char& letter, std::string& text) {
  if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z') return false;
  if (line[1] != ')' && line[1] != '.') return false;
  if (line.size() > 2 && line[2] != ' ') return false;
  letter = line[0];
  text = std::string(line.substr(line.size() > 2 ? 3 : 2));
  return true;
}

// "ANSWER: B", spaces around the letter tolerated.
bool ParseAnswer(std::string_view line, char& letter) {
  constexpr std::string_view kTag = "ANSWER:";
  if (line.substr(0, kTag.size()) != kTag) return false;
  line.remove_prefix(kTag.size());
  const std::size_t first = line.find_first_not_of(" \t");
  const std::size_t last = line.find_last_not_of(" \t");
  letter = first != std::string_view::npos && first == last ? line[first] : '\0';
  return true;
}

// One question being read: its lines until ANSWER.
struct Pending {
  TextQuestion question;
  std::string letters;
  bool open = false;
};

// The most a question's text can come to: its texts' UTF-8 and what stands around them.
std::size_t MostBytes(const StoredQuestion& question) {
  const Utf8Converter& utf8 = PlainUtf8();
  std::size_t room = utf8.Room(question.question.size()) + 1;
  for (std::string_view option : question.options) room += std::string_view("A) \n").size() + utf8.Room(option.size());
  return room + std::string_view("ANSWER: A\n\n").size();
}

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

}  // namespace

void AikenReader::ReadAll(std::istream& in, Report&, const QuestionTaker& take) {
  TextLines lines(in);
  Pending pending;
  auto finish = [&](const char* missing) {
    if (!pending.open) return;
    if (missing != nullptr) pending.question.problems.push_back(Tr(missing));
    take(std::move(pending.question));
    pending = Pending{};
  };
  std::string line;
  while (lines.Next(line)) {
    if (IsBlank(line)) {
      finish(Marked("no ANSWER line"));
      continue;
    }
    if (!pending.open) {
      pending.open = true;
      pending.question.question = line;
      pending.question.line = lines.Number();
      continue;
    }
    char letter = '\0';
    std::string text;
    if (ParseAnswer(line, letter)) {
      const std::size_t at = pending.letters.find(letter);
      if (letter == '\0' || at == std::string::npos) {
        pending.question.problems.push_back(Format(Tr("\"{}\" names no option"), {line}));
      } else {
        pending.question.answer = static_cast<int>(at) + 1;
      }
      finish(nullptr);
    } else if (ParseOption(line, letter, text)) {
      pending.letters.push_back(letter);
      pending.question.options.push_back(std::move(text));
    } else {
      pending.question.problems.push_back(
          Format(Tr("\"{}\" is neither an option nor the ANSWER line"), {line}));
    }
  }
  finish(Marked("no ANSWER line"));
}

std::optional<std::string> AikenWriter::CannotCarry(const StoredQuestion& question) const {
  if (IsBlank(question.question)) return Tr("Aiken cannot carry an empty question");
  if (HasLineBreak(question.question)) return Tr("Aiken cannot carry a line break");
  for (std::string_view option : question.options) {
    if (HasLineBreak(option)) return Tr("Aiken cannot carry a line break");
  }
  return std::nullopt;
}

// Written in place into a buffer that only grows: a million questions are written, and
// checking for room at every character cost more than converting them.
void AikenWriter::Write(std::ostream& out, const StoredQuestion& question) {
  const Utf8Converter& utf8 = PlainUtf8();
  text_.resize(std::max(text_.size(), MostBytes(question)));
  char* const begin = text_.data();
  char* at = utf8.Put(begin, question.question);
  *at++ = '\n';
  char letter = 'A';
  for (std::string_view option : question.options) {
    *at++ = letter++;
    *at++ = ')';
    if (!option.empty()) {
      *at++ = ' ';
      at = utf8.Put(at, option);
    }
    *at++ = '\n';
  }
  at = Put(at, "ANSWER: ");
  *at++ = static_cast<char>('A' + question.answer - 1);
  at = Put(at, "\n\n");
  out.write(begin, at - begin);
}

}  // namespace quizfile
