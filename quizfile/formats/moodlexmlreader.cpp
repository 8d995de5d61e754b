#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "quizfile/formats/moodlexml.h"
#include "quizfile/formats/textformat.h"
#include "quizfile/formats/textlines.h"
#include "quizfile/formats/xmlstream.h"
#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

// A text as the bank holds it, before it is read by its format.
struct MarkedText {
  std::string text;
  TextFormat format;
  std::size_t line = 0;
};

struct Answer {
  std::string fraction;
  MarkedText text;
};

// One <question> element as read, whatever its type.
struct XmlQuestion {
  std::string type;
  std::size_t line = 0;
  MarkedText text{{}, TextFormat::Moodle};  // Moodle's default for a question's text
  std::vector<Answer> answers;
  std::string single = "true";  // Moodle's default too
  std::string category;
  std::vector<std::string> files;    // embedded pictures and other files, by name
  bool cut = false;                  // a text was longer than is kept
  std::vector<std::string> dropped;  // what a record has no room for, each once
};

TextFormat FormatNamed(const std::optional<std::string>& name, TextFormat otherwise) {
  if (!name) return otherwise;
  const std::string_view given = Trimmed(*name);
  if (given == "html") return TextFormat::Html;
  if (given == "plain_text" || given == "wiki_like") return TextFormat::Plain;
  if (given == "markdown") return TextFormat::Markdown;
  return TextFormat::Moodle;  // as Moodle takes a name it does not know
}

std::string NotSingleAnswer(const std::string& kind) {
  return Format(Tr("{}: not a single-answer question with three options"), {kind});
}

// An answer's fraction, in percent of the mark; nothing when it is no number.
std::optional<double> FractionOf(const Answer& answer) {
  const std::string_view given = Trimmed(answer.fraction);
  double fraction = 0;
  const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), fraction);
  if (error != std::errc() || end != given.data() + given.size()) return std::nullopt;
  return fraction;
}

// How the answers' fractions say which is right: 100 the one, 0 the others.
std::optional<std::string> FractionsProblem(const std::vector<Answer>& answers) {
  int rights = 0;
  for (const Answer& answer : answers) {
    const std::optional<double> fraction = FractionOf(answer);
    if (!fraction)
      return Format(Tr("the fraction \"{}\" of an answer is no number"), {answer.fraction});
    if (*fraction != 100 && *fraction != 0)
      return NotSingleAnswer(Tr(Marked("a question with weights")));
    rights += *fraction == 100 ? 1 : 0;
  }
  if (rights > 1) return NotSingleAnswer(Tr(Marked("a question with several right answers")));
  if (rights == 0) return Tr("no answer has the fraction 100");
  return std::nullopt;
}

// Why the question is none a record holds, or nothing.
std::optional<std::string> KindProblem(const XmlQuestion& q) {
  if (q.type != "multichoice") {
    return NotSingleAnswer(Format(Tr("a question of Moodle's type \"{}\""), {q.type}));
  }
  // Moodle takes anything but these as one answer allowed.
  const std::string_view single = Trimmed(q.single);
  if (single == "false" || single == "0" || single.empty()) {
    return NotSingleAnswer(Tr(Marked("a question that allows several answers")));
  }
  if (!q.files.empty()) {
    return Format(Tr("it embeds a file ({}), which a test cannot show"), {q.files.front()});
  }
  if (q.cut)
    return Format(Tr("a text is longer than {} bytes"), {std::to_string(XmlStream::kLongestText)});
  return FractionsProblem(q.answers);
}

// Builds each question from the elements as they stream past.
class QuestionBuilder {
 public:
  QuestionBuilder(Report& report, const QuestionTaker& take) : report_(report), take_(take) {}

  void Start(const XmlStream& xml);
  void End();
  void Text(const XmlStream& xml);

 private:
  void Drop(const char* what);
  void Finish();
  std::string Shown(const MarkedText& marked, int part, TextQuestion& question, bool& fromHtml,
                    bool& scripts);
  // The element path below <question>: path_[0] is "quiz", path_[1] "question".
  bool Is(std::size_t depth, std::string_view name) const {
    return path_.size() > depth && path_[depth] == name;
  }

  Report& report_;
  const QuestionTaker& take_;
  std::vector<std::string> path_;
  XmlQuestion current_;
  std::string* collecting_ = nullptr;  // where the text being read goes
  std::string ignored_;                // a text of something dropped, for its note
};

void QuestionBuilder::Drop(const char* what) {
  for (const std::string& already : current_.dropped) {
    if (already == what) return;
  }
  current_.dropped.emplace_back(what);
}

void QuestionBuilder::Start(const XmlStream& xml) {
  path_.emplace_back(xml.Value());
  collecting_ = nullptr;
  if (path_.size() == 2 && Is(1, "question")) {
    current_ = XmlQuestion{};
    current_.type = xml.Attribute("type").value_or("");
    current_.line = xml.Line();
    return;
  }
  if (path_.size() < 3 || !Is(1, "question")) return;
  const std::string_view name = path_.back();
  if (name == "file") {
    current_.files.push_back(xml.Attribute("name").value_or("<file>"));
    return;
  }
  // Old banks write <image></image> where a question has no picture.
  if (name == "image" || name == "image_base64") {
    ignored_.clear();
    collecting_ = &ignored_;
    return;
  }
  if (path_.size() == 3) {
    if (name == "questiontext") {
      current_.text.format = FormatNamed(xml.Attribute("format"), TextFormat::Moodle);
    } else if (name == "answer") {
      current_.answers.push_back({xml.Attribute("fraction").value_or("0"),
                                  {{}, FormatNamed(xml.Attribute("format"), TextFormat::Html)}});
    } else if (name == "single") {
      current_.single.clear();
      collecting_ = &current_.single;
    } else if (name == "tags") {
      Drop(Marked("tags dropped"));
    } else if (name == "hint") {
      Drop(Marked("hints dropped"));
    } else if (name == "shuffleanswers") {
      Drop(Marked("answer shuffling dropped"));
    } else if (name == "answernumbering") {
      Drop(Marked("answer numbering dropped"));
    }
    return;
  }
  if (name != "text" || path_.size() > 5) return;
  const std::string_view parent = path_[path_.size() - 2];
  if (path_.size() == 4 && parent == "questiontext") {
    current_.text.line = xml.Line();
    collecting_ = &current_.text.text;
  } else if (path_.size() == 4 && parent == "answer" && !current_.answers.empty()) {
    current_.answers.back().text.line = xml.Line();
    collecting_ = &current_.answers.back().text.text;
  } else if (path_.size() == 4 && parent == "category") {
    collecting_ = &current_.category;
  } else {
    ignored_.clear();
    collecting_ = &ignored_;  // a name's or a feedback's, noted when it holds something
  }
}

// A text kept for the record must be whole; of a dropped one only whether it is empty
// matters.
void QuestionBuilder::Text(const XmlStream& xml) {
  if (collecting_ == nullptr) return;
  const std::size_t room =
      XmlStream::kLongestText - std::min(collecting_->size(), XmlStream::kLongestText);
  const bool cut = xml.Cut() || xml.Value().size() > room;
  if (cut && collecting_ != &ignored_) current_.cut = true;
  collecting_->append(xml.Value().substr(0, room));
}

void QuestionBuilder::End() {
  if (collecting_ == &ignored_ && !Trimmed(ignored_).empty()) {
    const std::string_view owner = path_[path_.size() - 2];
    if (path_.back().starts_with("image")) current_.files.push_back("<" + path_.back() + ">");
    if (owner == "name") Drop(Marked("name dropped"));
    if (owner.ends_with("feedback")) Drop(Marked("feedback dropped"));
  }
  collecting_ = nullptr;
  if (path_.size() == 2 && Is(1, "question")) Finish();
  path_.pop_back();
}

// A text read by its format: trimmed, as Moodle trims it, and HTML as a reader sees it.
std::string QuestionBuilder::Shown(const MarkedText& marked, int part, TextQuestion& question,
                                   bool& fromHtml, bool& scripts) {
  question.places.push_back({marked.line, 0});
  ReadText read = ReadByFormat(std::string(Trimmed(marked.text)), marked.format);
  if (read.unshowable != nullptr) {
    question.Refuse(
        Format(Tr("{} holds {}, which a test cannot show"), {PartName(part), Tr(read.unshowable)}),
        marked.line);
  }
  fromHtml = fromHtml || read.fromHtml;
  scripts = scripts || read.scripts;
  return std::move(read.text);
}

void QuestionBuilder::Finish() {
  const XmlQuestion& q = current_;
  if (q.type == "category") {
    report_.Note(q.line, Format(Tr("category \"{}\" skipped"), {std::string(Trimmed(q.category))}));
    return;
  }
  TextQuestion question;
  question.line = q.line;
  if (const std::optional<std::string> problem = KindProblem(q)) {
    question.Refuse(*problem);
    take_(std::move(question));
    return;
  }
  bool fromHtml = false;
  bool scripts = false;
  question.question = Shown(q.text, 0, question, fromHtml, scripts);
  for (const Answer& answer : q.answers) {
    const int part = static_cast<int>(question.options.size()) + 1;
    question.options.push_back(Shown(answer.text, part, question, fromHtml, scripts));
    if (FractionOf(answer) == 100.0) question.answer = part;
  }
  for (const std::string& dropped : q.dropped) question.notes.emplace_back(Tr(dropped.c_str()));
  if (fromHtml) question.notes.emplace_back(Tr("texts converted from HTML"));
  if (scripts) question.notes.emplace_back(Tr("superscripts and subscripts written after ^ and _"));
  take_(std::move(question));
}

}  // namespace

void MoodleXmlReader::ReadAll(std::istream& in, Report& report, const QuestionTaker& take) {
  XmlStream xml(in);
  QuestionBuilder builder(report, take);
  bool root = true;
  while (xml.Next()) {
    if (xml.Type() == XmlStream::Kind::Start && root) {
      root = false;
      if (xml.Value() != "quiz") {
        report.Problem(xml.Line(),
                       Format(Tr("not a Moodle XML question bank: its root is <{}>, not <quiz>"),
                              {std::string(xml.Value())}));
        return;
      }
    }
    switch (xml.Type()) {
      case XmlStream::Kind::Start:
        builder.Start(xml);
        break;
      case XmlStream::Kind::End:
        builder.End();
        break;
      case XmlStream::Kind::Text:
        builder.Text(xml);
        break;
    }
  }
  if (const std::optional<XmlFailure>& failure = xml.Failure()) {
    report.Problem(failure->line, failure->column, failure->message);
  }
}

}  // namespace quizfile
