#include "quizfile/formats/gift.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "quizfile/model/utf8converter.h"
#include "quizfile/messages/messages.h"
#include "quizfile/formats/textformat.h"
#include "quizfile/formats/textlines.h"
#include "quizfile/model/fitter.h"

namespace quizfile {
namespace {

constexpr std::string_view kEscapable = "~=#{}:\\";
constexpr std::array<std::string_view, 4> kTextFormats = {"[plain]", "[html]", "[moodle]",
                                                          "[markdown]"};

// The characters a search stops at: those it looks for, and the backslash that may
// escape one. A table, as every character of a million questions is looked at.
class Stops {
 public:
  constexpr explicit Stops(std::string_view wanted) {
    at_['\\'] = true;
    for (char c : wanted) at_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool operator[](char c) const { return at_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> at_{};
};

constexpr Stops kAnswerMarks("=~");
constexpr Stops kFeedbackMark("#");
constexpr Stops kOpeningBrace("{");
constexpr Stops kClosingBrace("}");

// The position of the first of `wanted` at or after `from` that no backslash escapes.
std::size_t FindUnescaped(std::string_view text, const Stops& wanted, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!wanted[text[i]]) continue;
    if (text[i] != '\\') return i;
    ++i;
  }
  return std::string_view::npos;
}

bool IsEscapable(char c) { return kEscapable.find(c) != std::string_view::npos; }

// Where the unescaped "::" that ends a title starting at `from` stands.
std::size_t TitleEnd(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i + 1 < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == ':' && text[i + 1] == ':') {
      return i;
    }
  }
  return std::string_view::npos;
}

// The text a GIFT fragment stands for: escapes resolved, spaces at either end trimmed;
// a line break of a text written over several lines stays one. Whether an escape was
// resolved, so that the text no longer stands in the input as it is stored.
std::string Unescaped(std::string_view raw, bool& escaped) {
  raw = Trimmed(raw);
  escaped = raw.find('\\') != std::string_view::npos;
  if (!escaped) return std::string(raw);
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\\' && i + 1 < raw.size()) {
      const char next = raw[++i];
      if (next == 'n') {
        out.push_back('\n');
      } else if (IsEscapable(next)) {
        out.push_back(next);
      } else {
        out.push_back('\\');
        out.push_back(next);
      }
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// Windows-1251 bytes as GIFT's UTF-8: the specials and a line break escaped. They are
// ASCII, alike in both.
const Utf8Converter& GiftText() {
  static constexpr Utf8Converter::Escape kEscapes[] = {
      {'~', "\\~"}, {'=', "\\="}, {'#', "\\#"},   {'{', "\\{"},
      {'}', "\\}"}, {':', "\\:"}, {'\\', "\\\\"}, {'\n', "\\n"},
  };
  static const Utf8Converter converter(kEscapes);
  return converter;
}

bool IsTrueFalse(std::string_view body) {
  body = Trimmed(body.substr(0, FindUnescaped(body, kFeedbackMark)));  // feedback may follow
  return body == "T" || body == "F" || body == "TRUE" || body == "FALSE";
}

std::string NotSingleAnswer(const char* kind) {
  return Format(Tr("{}: not a single-answer question with three options"), {Tr(kind)});
}

// Drops the format marker at the start of `text`; the format it names.
TextFormat TakeFormat(std::string_view& text) {
  for (std::size_t i = 0; i < kTextFormats.size(); ++i) {
    if (text.substr(0, kTextFormats[i].size()) != kTextFormats[i]) continue;
    text = Trimmed(text.substr(kTextFormats[i].size()));
    return static_cast<TextFormat>(i + 1);
  }
  return TextFormat::Unmarked;
}

// "%100%" before an answer: its weight in percent; NaN when it is no number.
std::optional<double> TakeWeight(std::string_view& answer) {
  if (answer.substr(0, 1) != "%") return std::nullopt;
  const std::size_t end = answer.find('%', 1);
  if (end == std::string_view::npos) return std::nullopt;
  double weight = 0;
  const auto [last, error] = std::from_chars(answer.data() + 1, answer.data() + end, weight);
  const bool number = error == std::errc() && last == answer.data() + end;
  answer = Trimmed(answer.substr(end + 1));
  return number ? weight : std::numeric_limits<double>::quiet_NaN();
}

// The answers between the braces, each after its '=' (right) or '~' (wrong), and what
// marks them as another kind of question. A weight of 100% or 0% only says what '=' and
// '~' say, as several exporters write a single right answer.
struct Answers {
  std::vector<std::string_view> texts;  // weight and feedback gone, escapes still in
  int firstRight = 0;                   // 1-based
  int rights = 0;
  int wrongs = 0;
  bool weighted = false;
  bool matching = false;
  bool tilde = false;
};

Answers SplitAnswers(std::string_view body, std::vector<std::string>& notes) {
  Answers answers;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t next = FindUnescaped(body, kAnswerMarks, at + 1);
    const std::size_t end = next == std::string_view::npos ? body.size() : next;
    std::string_view answer = body.substr(at + 1, end - at - 1);
    const std::size_t feedback = FindUnescaped(answer, kFeedbackMark);
    if (feedback != std::string_view::npos) {
      notes.push_back(Tr("feedback after # dropped"));
      answer = answer.substr(0, feedback);
    }
    answer = Trimmed(answer);
    const std::optional<double> weight = TakeWeight(answer);
    const bool equals = body[at] == '=';
    answers.tilde = answers.tilde || !equals;
    const double percent = weight.value_or(equals ? 100 : 0);
    answers.weighted = answers.weighted || !(percent == 100 || (percent == 0 && !equals));
    const bool right = percent == 100;
    ++(right ? answers.rights : answers.wrongs);
    if (right && answers.firstRight == 0)
      answers.firstRight = static_cast<int>(answers.texts.size()) + 1;
    answers.matching = answers.matching || answer.find("->") != std::string_view::npos;
    answers.texts.push_back(answer);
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
  // Moodle reads any ~ as a multiple-choice question before it looks for ->.
  if (answers.matching && !answers.tilde) return NotSingleAnswer(Marked("a matching question"));
  if (answers.weighted) return NotSingleAnswer(Marked("a question with weights"));
  if (answers.wrongs == 0) return NotSingleAnswer(Marked("a short-answer question"));
  if (answers.rights > 1) return NotSingleAnswer(Marked("a question with several right answers"));
  if (answers.rights == 0) return Tr("no right answer (=)");
  return std::nullopt;
}

// One question read: the texts as a reader sees them, and what was dropped on the way.
// Where each line of a question's block starts, and its number in the input.
struct BlockLine {
  std::size_t offset;
  std::size_t number;
  std::size_t indent;  // the blanks trimmed off its start
};

class QuestionParser {
 public:
  QuestionParser(std::string_view block, const std::vector<BlockLine>& lines)
      : block_(block), lines_(lines) {}

  TextQuestion Parse();

 private:
  void ReadAnswers(std::string_view body);
  std::string Shown(std::string_view raw, TextFormat format, int part, TextPlace place);
  bool Braces(std::string_view before, std::string_view after);
  TextPlace Where(std::string_view piece) const;

  std::string_view block_;
  const std::vector<BlockLine>& lines_;
  TextQuestion question_;
  TextFormat questionFormat_ = TextFormat::Unmarked;
  bool fromHtml_ = false;
  bool scripts_ = false;
};

// The line and column of a piece of the block.
TextPlace QuestionParser::Where(std::string_view piece) const {
  const auto offset = static_cast<std::size_t>(piece.data() - block_.data());
  auto line = std::upper_bound(lines_.begin(), lines_.end(), offset,
                               [](std::size_t at, const BlockLine& l) { return at < l.offset; });
  if (line == lines_.begin()) return {};
  --line;
  return {line->number,
          line->indent + ColumnAt(block_.substr(line->offset), offset - line->offset)};
}

// The text of a fragment, which starts at `place`: escapes resolved, and HTML (which
// [moodle] is too) as a reader sees it. A text marked neither way is kept as written.
// Its column is kept only while it stands there as stored.
std::string QuestionParser::Shown(std::string_view raw, TextFormat format, int part,
                                  TextPlace place) {
  bool escaped = false;
  ReadText read = ReadByFormat(Unescaped(raw, escaped), format);
  if (escaped || read.fromHtml || read.unshowable != nullptr) place.column = 0;
  question_.places.push_back(place);
  if (read.unshowable != nullptr) {
    question_.Refuse(
        Format(Tr("{} holds {}, which a test cannot show"), {PartName(part), Tr(read.unshowable)}),
        place);
    return std::move(read.text);
  }
  fromHtml_ = fromHtml_ || read.fromHtml;
  scripts_ = scripts_ || read.scripts;
  return std::move(read.text);
}

void QuestionParser::ReadAnswers(std::string_view body) {
  const std::string_view trimmed = Trimmed(body);
  const bool answerList = !trimmed.empty() && (trimmed.front() == '=' || trimmed.front() == '~');
  const Answers answers = answerList ? SplitAnswers(trimmed, question_.notes) : Answers{};
  if (const std::optional<std::string> kind = OtherKind(trimmed, answers)) {
    question_.Refuse(*kind, answerList || trimmed.empty() ? TextPlace{} : Where(trimmed));
    return;
  }
  for (std::string_view answer : answers.texts) {
    const TextFormat own = TakeFormat(answer);
    const int part = static_cast<int>(question_.options.size()) + 1;
    question_.options.push_back(
        Shown(answer, own == TextFormat::Unmarked ? questionFormat_ : own, part, Where(answer)));
  }
  question_.answer = answers.firstRight;
}

// Whether the braces around the one set of answers pair; the question is refused at the
// brace that does not.
bool QuestionParser::Braces(std::string_view before, std::string_view after) {
  if (const std::size_t second = FindUnescaped(after, kOpeningBrace);
      second != std::string_view::npos) {
    question_.Refuse(NotSingleAnswer(Marked("a question with several sets of answers")),
                     Where(after.substr(second)));
    return false;
  }
  for (std::string_view side : {before, after}) {
    const std::size_t stray = FindUnescaped(side, kClosingBrace);
    if (stray == std::string_view::npos) continue;
    question_.Refuse(Tr("a } that no { opens"), Where(side.substr(stray)));
    return false;
  }
  return true;
}

// One question's lines, comments gone, joined by line breaks.
TextQuestion QuestionParser::Parse() {
  std::string_view rest = Trimmed(block_);
  if (rest.substr(0, 2) == "::") {
    const std::size_t end = TitleEnd(rest, 2);
    if (end != std::string_view::npos) {
      question_.notes.emplace_back(Tr("title dropped"));
      rest = Trimmed(rest.substr(end + 2));
    }
  }
  question_.line = Where(rest).line;
  questionFormat_ = TakeFormat(rest);
  const std::size_t open = FindUnescaped(rest, kOpeningBrace);
  if (open == std::string_view::npos) {
    question_.Refuse(Tr("no answers in braces { }"));
    return std::move(question_);
  }
  const std::size_t close = FindUnescaped(rest, kClosingBrace, open + 1);
  if (close == std::string_view::npos) {
    question_.Refuse(Tr("the { of the answers is never closed"), Where(rest.substr(open)));
    return std::move(question_);
  }
  const std::string_view before = rest.substr(0, open);
  const std::string_view after = rest.substr(close + 1);
  if (!Braces(before, after)) return std::move(question_);
  // Text on both sides of the answers: a missing-word question, the blank where they stood.
  const bool missingWord = !Trimmed(after).empty();
  if (missingWord)
    question_.notes.emplace_back(Tr("a missing-word question: its blank stored as _____"));
  const std::string text =
      missingWord ? std::string(before) + "_____" + std::string(after) : std::string(before);
  // The blank's text is made here, not read: its line stands, its columns do not.
  question_.question = missingWord ? Shown(text, questionFormat_, 0, {Where(rest).line, 0})
                                   : Shown(before, questionFormat_, 0,
                                           Where(Trimmed(before).empty() ? rest : Trimmed(before)));
  ReadAnswers(rest.substr(open + 1, close - open - 1));
  if (fromHtml_) question_.notes.emplace_back(Tr("texts converted from HTML"));
  if (scripts_)
    question_.notes.emplace_back(Tr("superscripts and subscripts written after ^ and _"));
  return std::move(question_);
}

bool IsComment(std::string_view line) { return Trimmed(line).substr(0, 2) == "//"; }

}  // namespace

// Moodle takes a block that starts with $CATEGORY: for a category whole, so a question
// that no blank line parts from one is lost there; it is refused here, saying so.
bool IsCategory(std::string_view line) { return line.substr(0, 10) == "$CATEGORY:"; }

// Questions are blocks of lines between blank ones, each line trimmed as Moodle trims it.
void GiftReader::ReadAll(std::istream& in, Report& report, const QuestionTaker& take) {
  TextLines lines(in);
  std::string block;
  std::vector<BlockLine> blockLines;
  std::size_t start = 0;
  std::size_t category = 0;  // the line of a category no blank line has ended yet
  std::size_t unparted = 0;  // the category line this block shares its lines with
  auto finish = [&] {
    if (block.empty()) return;
    TextQuestion question = QuestionParser(block, blockLines).Parse();
    if (question.line == 0) question.line = start;
    if (unparted != 0) {
      question.problems = {
          {Format(Tr("no blank line parts this question from the $CATEGORY line {}"),
                  {std::to_string(unparted)}),
           {}}};
      question.notes.clear();
    }
    take(std::move(question));
    block.clear();
    blockLines.clear();
    unparted = 0;
  };
  std::string read;
  while (lines.Next(read)) {
    const std::string_view line = Trimmed(read);
    if (IsComment(line)) continue;
    if (IsCategory(line)) {
      report.Note(lines.Number(), Tr("category dropped"));
      if (!block.empty()) unparted = lines.Number();
      category = lines.Number();
      continue;
    }
    if (line.empty()) {
      finish();
      category = 0;
      continue;
    }
    if (block.empty()) {
      start = lines.Number();
      unparted = category;
    }
    blockLines.push_back(
        {block.size(), lines.Number(), static_cast<std::size_t>(line.data() - read.data())});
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
    // An option with -> comes back as written: the two options after ~ make the question
    // multiple choice before -> is looked at.
    if (option.substr(0, 1) == "%") return Tr("GIFT cannot carry an option that starts with %");
    std::string_view rest = option;
    if (TakeFormat(rest) != TextFormat::Unmarked) {
      return Tr(
          "GIFT cannot carry an option that starts with [plain], [html], [moodle] or [markdown]");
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
