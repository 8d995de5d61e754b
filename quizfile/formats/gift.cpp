#include "quizfile/formats/gift.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "quizfile/model/utf8converter.h"
#include "quizfile/messages/messages.h"
#include "quizfile/formats/textlines.h"

namespace quizfile {
namespace {

constexpr std::string_view kEscapable = "~=#{}:\\";
constexpr std::string_view kSpaces = " \t\n\r";
constexpr std::array<std::string_view, 4> kTextFormats = {"[plain]", "[html]", "[moodle]",
                                                          "[markdown]"};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// The position of the first of `wanted` at or after `from` that no backslash escapes.
std::size_t FindUnescaped(std::string_view text, std::string_view wanted, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (wanted.find(text[i]) != std::string_view::npos) return i;
  }
  return std::string_view::npos;
}

// The text a GIFT fragment stands for: escapes resolved, a line break of the layout
// read as a space, spaces at either end trimmed.
std::string Unescaped(std::string_view raw) {
  std::string out;
  raw = Trimmed(raw);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\\' && i + 1 < raw.size()) {
      const char next = raw[++i];
      if (next == 'n') {
        out.push_back('\n');
      } else if (kEscapable.find(next) != std::string_view::npos) {
        out.push_back(next);
      } else {
        out.push_back('\\');
        out.push_back(next);
      }
      continue;
    }
    out.push_back(c == '\n' ? ' ' : c);
  }
  return out;
}

// Windows-1251 bytes as GIFT's UTF-8: the specials and a line break escaped. They are
// ASCII, alike in both.
const Utf8Converter& GiftText() {
  static constexpr Utf8Converter::Escape kEscapes[] = {
      {'~', "\\~"}, {'=', "\\="}, {'#', "\\#"}, {'{', "\\{"}, {'}', "\\}"},
      {':', "\\:"}, {'\\', "\\\\"}, {'\n', "\\n"},
  };
  static const Utf8Converter converter(kEscapes);
  return converter;
}

bool IsTrueFalse(std::string_view body) {
  return body == "T" || body == "F" || body == "TRUE" || body == "FALSE";
}

std::string NotSingleAnswer(const char* kind) {
  return Format(Tr("{}: not a single-answer question with three options"), {Tr(kind)});
}

// The answers between the braces, each after its '=' (right) or '~' (wrong), and what
// marks them as another kind of question.
struct Answers {
  std::vector<std::string> texts;
  int firstRight = 0;  // 1-based
  int rights = 0;
  int wrongs = 0;
  bool weighted = false;
  bool matching = false;
};

Answers SplitAnswers(std::string_view body, std::vector<std::string>& notes) {
  Answers answers;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t next = FindUnescaped(body, "=~", at + 1);
    const std::size_t end = next == std::string_view::npos ? body.size() : next;
    std::string_view answer = body.substr(at + 1, end - at - 1);
    const bool right = body[at] == '=';
    ++(right ? answers.rights : answers.wrongs);
    if (right && answers.firstRight == 0) answers.firstRight = static_cast<int>(answers.texts.size()) + 1;
    const std::size_t feedback = FindUnescaped(answer, "#");
    if (feedback != std::string_view::npos) {
      notes.push_back(Tr("feedback after # dropped"));
      answer = answer.substr(0, feedback);
    }
    answers.weighted = answers.weighted || Trimmed(answer).substr(0, 1) == "%";
    answers.matching = answers.matching || answer.find("->") != std::string_view::npos;
    answers.texts.push_back(Unescaped(answer));
    at = end;
  }
  return answers;
}

// Why the answers are not those of a single-answer question, or nothing.
std::optional<std::string> OtherKind(std::string_view body, const Answers& answers) {
  if (body.empty()) return NotSingleAnswer(Marked("an essay"));
  if (body.front() == '#') return NotSingleAnswer(Marked("a numeric question"));
  if (IsTrueFalse(body)) return NotSingleAnswer(Marked("a true/false question"));
  if (body.front() != '=' && body.front() != '~') return Tr("an answer must start with = or ~");
  if (answers.matching) return NotSingleAnswer(Marked("a matching question"));
  if (answers.weighted) return NotSingleAnswer(Marked("a question with weights"));
  if (answers.wrongs == 0) return NotSingleAnswer(Marked("a short-answer question"));
  if (answers.rights > 1) return NotSingleAnswer(Marked("a question with several right answers"));
  if (answers.rights == 0) return Tr("no right answer (=)");
  return std::nullopt;
}

void ReadAnswers(std::string_view body, TextQuestion& question, std::vector<std::string>& notes) {
  const std::string_view trimmed = Trimmed(body);
  const bool answerList = !trimmed.empty() && (trimmed.front() == '=' || trimmed.front() == '~');
  const Answers answers = answerList ? SplitAnswers(trimmed, notes) : Answers{};
  if (const std::optional<std::string> kind = OtherKind(trimmed, answers)) {
    question.problems.push_back(*kind);
    return;
  }
  question.options = answers.texts;
  question.answer = answers.firstRight;
}

// One question's lines, comments gone, joined by line breaks.
TextQuestion ParseQuestion(std::string_view block, std::vector<std::string>& notes) {
  TextQuestion question;
  std::string_view rest = Trimmed(block);
  if (rest.substr(0, 2) == "::") {
    const std::size_t end = rest.find("::", 2);
    if (end != std::string_view::npos) {
      notes.push_back(Tr("title dropped"));
      rest = Trimmed(rest.substr(end + 2));
    }
  }
  for (std::string_view textFormat : kTextFormats) {
    if (rest.substr(0, textFormat.size()) == textFormat) rest.remove_prefix(textFormat.size());
  }
  const std::size_t open = FindUnescaped(rest, "{");
  const std::size_t close = open == std::string_view::npos ? open : FindUnescaped(rest, "}", open + 1);
  if (close == std::string_view::npos) {
    question.problems.push_back(Tr("no answers in braces { }"));
    return question;
  }
  question.question = Unescaped(rest.substr(0, open));
  if (!Trimmed(rest.substr(close + 1)).empty()) {
    question.problems.push_back(NotSingleAnswer(Marked("a missing-word question (text after the answers)")));
    return question;
  }
  ReadAnswers(rest.substr(open + 1, close - open - 1), question, notes);
  return question;
}

bool IsComment(std::string_view line) { return Trimmed(line).substr(0, 2) == "//"; }

}  // namespace

void GiftReader::ReadAll(std::istream& in, Report& report, const QuestionTaker& take) {
  TextLines lines(in);
  std::string block;
  std::size_t start = 0;
  auto finish = [&] {
    if (Trimmed(block).empty()) return;
    std::vector<std::string> notes;
    TextQuestion question = ParseQuestion(block, notes);
    question.line = start;
    for (const std::string& note : notes) report.Note(start, note);
    take(std::move(question));
    block.clear();
  };
  std::string line;
  while (lines.Next(line)) {
    if (IsComment(line)) continue;
    if (Trimmed(line).substr(0, 10) == "$CATEGORY:") {
      report.Note(lines.Number(), Tr("category dropped"));
      continue;
    }
    if (Trimmed(line).empty()) {
      finish();
      continue;
    }
    if (block.empty()) start = lines.Number();
    block += line;
    block += '\n';
  }
  finish();
}

// GIFT trims every text, and a text that starts like a comment or a format tag would
// be read as one.
std::optional<std::string> GiftWriter::CannotCarry(const StoredQuestion& question) const {
  auto carries = [](std::string_view text) {
    return Trimmed(text) == text && text.find('\r') == std::string_view::npos;
  };
  if (!carries(question.question) || !std::all_of(question.options.begin(), question.options.end(),
                                                  [&](std::string_view o) { return carries(o); })) {
    return Tr("GIFT cannot carry spaces or line breaks at either end of a text");
  }
  for (std::string_view option : question.options) {
    if (option.find("->") != std::string_view::npos || option.substr(0, 1) == "%") {
      return Tr("GIFT cannot carry an option with -> or one that starts with %");
    }
  }
  const std::string_view text = question.question;
  if (text.substr(0, 2) == "//" || text.substr(0, 1) == "[" || text.substr(0, 10) == "$CATEGORY:") {
    return Tr("GIFT cannot carry a question that starts with //, [ or $CATEGORY:");
  }
  return std::nullopt;
}

void GiftWriter::Write(std::ostream& out, const StoredQuestion& question) {
  const Utf8Converter& gift = GiftText();
  text_.clear();
  gift.Append(text_, question.question);
  text_ += " {\n";
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    text_ += static_cast<int>(i) + 1 == question.answer ? "  =" : "  ~";
    gift.Append(text_, question.options[i]);
    text_ += '\n';
  }
  text_ += "}\n\n";
  out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

}  // namespace quizfile
