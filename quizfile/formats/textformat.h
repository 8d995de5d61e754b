// The formats a question bank marks a text with, and the text a reader sees of each:
// GIFT's markers and Moodle XML's format attribute name the same four.
#pragma once

#include <string>

namespace quizfile {

enum class TextFormat { Unmarked, Plain, Html, Moodle, Markdown };

// A text as a reader sees it, and what was made of it on the way.
struct ReadText {
  std::string text;                  // UTF-8
  const char* unshowable = nullptr;  // what a record cannot show, marked for translation
  bool fromHtml = false;             // flattened from HTML
  bool scripts = false;              // a superscript or subscript written with ^ or _
};

// HTML flattened, Moodle's own format too (HTML in which a line break of the text is
// one); plain and Markdown texts kept as written, and so is what is no text (broken
// UTF-8, a NUL), left to the fitter to name.
ReadText ReadByFormat(std::string text, TextFormat format);

}  // namespace quizfile
