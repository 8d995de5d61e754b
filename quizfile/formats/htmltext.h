// The text a reader sees of an HTML fragment, as a browser reads it (an HTML5 parser):
// tags dropped, paragraphs, line breaks, list items and table rows as line breaks, an
// ordered list's numbers kept, every entity decoded, runs of blanks as one. A
// superscript or subscript is written after a ^ or _ ("10^-3", "H_2O"), which reads the
// same in one line of plain text, where dropping its mark would change the number. A
// record holds text only, so a fragment that shows more than text (a picture, a
// formula, a table of several columns) is refused by what it holds rather than
// flattened into something its author never wrote.
#pragma once

#include <string>
#include <string_view>

namespace quizfile {

struct FlatText {
  std::string text;                  // UTF-8
  const char* unshowable = nullptr;  // what a record cannot show, marked for translation
  bool scripts = false;              // a superscript or subscript written with ^ or _
};

FlatText FlattenHtml(std::string_view html);

}  // namespace quizfile
