/*
 * Turns a marked text into what a reader sees: HTML and Moodle texts are flattened, the others
 * come back as written.
 */
#include "quizfile/formats/textformat.h"

#include "quizfile/formats/htmltext.h"
#include "quizfile/model/codepage.h"

namespace quizfile {
namespace {

std::string WithBreaks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "<br>";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

ReadText ReadByFormat(std::string text, TextFormat format) {
  if (format != TextFormat::Html && format != TextFormat::Moodle) return {std::move(text)};
  if (text.find('\0') != std::string::npos || !IsUtf8(text)) return {std::move(text)};
  // HTML counts a newline as mere white space, so the breaks must become tags before the
  // flattening.
  if (format == TextFormat::Moodle) text = WithBreaks(text);
  FlatText flat = FlattenHtml(text);
  if (flat.unshowable != nullptr) return {std::move(text), flat.unshowable};
  return {std::move(flat.text), nullptr, true, flat.scripts};
}

}  // namespace quizfile
