#include <algorithm>

#include "quizfile/formats/moodlexml.h"
#include "quizfile/formats/textlines.h"
#include "quizfile/messages/messages.h"
#include "quizfile/model/utf8converter.h"

namespace quizfile {
namespace {

// Windows-1251 bytes as the UTF-8 of XML text: markup characters escaped, and a
// carriage return as a reference, which an XML reader would otherwise make a line feed.
const Utf8Converter& XmlText() {
  static constexpr Utf8Converter::Escape kEscapes[] = {
      {'&', "&amp;"},
      {'<', "&lt;"},
      {'>', "&gt;"},
      {'\r', "&#13;"},
  };
  static const Utf8Converter converter(kEscapes);
  return converter;
}

// XML 1.0 has no way to write the other control characters, not even as references.
bool HasForbiddenControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
}

// A question's name as Moodle lists it: the start of its text on one line, cut after a
// whole word where there is one.
std::string NameFrom(std::string_view question, std::size_t number) {
  constexpr std::size_t kLongestName = 60;
  std::string name;
  bool cut = false;
  for (char c : question) {
    const bool blank = static_cast<unsigned char>(c) <= ' ';
    if (blank && (name.empty() || name.back() == ' ')) continue;
    if (name.size() == kLongestName) {
      cut = !blank;
      break;
    }
    name.push_back(blank ? ' ' : c);
  }
  if (const std::size_t space = name.rfind(' '); cut && space != std::string::npos)
    name.resize(space);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? std::to_string(number) : name;
}

void AppendText(std::string& out, std::string_view indent, std::string_view cp1251) {
  out += indent;
  out += "<text>";
  XmlText().Append(out, cp1251);
  out += "</text>\n";
}

}  // namespace

// Moodle trims every text it imports.
std::optional<std::string> MoodleXmlWriter::CannotCarry(const StoredQuestion& question) const {
  std::vector<std::string_view> texts(question.options.begin(), question.options.end());
  texts.push_back(question.question);
  if (std::any_of(texts.begin(), texts.end(),
                  [](std::string_view t) { return HasForbiddenControl(t); })) {
    return Tr("XML cannot carry a control character other than a tab or a line break");
  }
  if (std::any_of(texts.begin(), texts.end(), [](std::string_view t) { return Trimmed(t) != t; })) {
    return Tr("Moodle XML cannot carry spaces or line breaks at either end of a text");
  }
  return std::nullopt;
}

void MoodleXmlWriter::Begin(std::ostream& out) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
}

void MoodleXmlWriter::Write(std::ostream& out, const StoredQuestion& question) {
  text_.assign("  <question type=\"multichoice\">\n    <name>\n");
  AppendText(text_, "      ", NameFrom(question.question, ++written_));
  text_ += "    </name>\n    <questiontext format=\"plain_text\">\n";
  AppendText(text_, "      ", question.question);
  text_ += "    </questiontext>\n    <single>true</single>\n";
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    const bool right = static_cast<int>(i) + 1 == question.answer;
    text_ += right ? "    <answer fraction=\"100\" format=\"plain_text\">\n"
                   : "    <answer fraction=\"0\" format=\"plain_text\">\n";
    AppendText(text_, "      ", question.options[i]);
    text_ += "    </answer>\n";
  }
  text_ += "  </question>\n";
  out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

void MoodleXmlWriter::End(std::ostream& out) { out << "</quiz>\n"; }

}  // namespace quizfile
