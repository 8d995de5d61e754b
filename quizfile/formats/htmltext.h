// The text a reader sees of an HTML fragment, as a question bank's editor wrote it:
// tags dropped, paragraphs, line breaks, list items and table rows as line breaks,
// entities decoded, runs of blanks as one. A record holds text only, so a fragment that
// shows more than text (a picture, a formula, a table of several columns) is refused by
// what it holds rather than flattened into something its author never wrote.
#pragma once

#include <string>
#include <string_view>

namespace quizfile {

struct FlatText {
  std::string text;                   // UTF-8
  const char* unshowable = nullptr;   // what a record cannot show, marked for translation
};

FlatText FlattenHtml(std::string_view html);

}  // namespace quizfile
