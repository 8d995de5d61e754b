// The formats a question bank marks a text with, and which of them a reader sees as
// HTML: GIFT's markers and Moodle XML's format attribute name the same four.
#pragma once

namespace quizfile {

enum class TextFormat { Unmarked, Plain, Html, Moodle, Markdown };

// Moodle's own format allows HTML as well; plain and Markdown texts are kept as written.
constexpr bool ReadAsHtml(TextFormat format) {
  return format == TextFormat::Html || format == TextFormat::Moodle;
}

}  // namespace quizfile
