// A question as text formats hold it: UTF-8 texts, the right option by number, or the
// key's own text where it matches no option or several.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "testfiles/records.h"

namespace quizfile {

// Where something stands in the input: its line, and its column (1-based, in
// characters from the start of the line), 0 where not known.
struct TextPlace {
  std::size_t line = 0;
  std::size_t column = 0;
};

struct TextProblem {
  std::string message;
  TextPlace at;  // line 0: the question's own line
};

struct TextQuestion {
  std::string question;
  std::vector<std::string> options;
  int answer = 0;        // 1-based number of the right option; 0 when `key` holds the text
  std::string key;       // the key as text, where `answer` is 0
  std::size_t line = 0;  // where it starts in the input, for messages
  // Where the question's text (0) and each option's start, where the reader knows it; a
  // column only where the text stands there as it is stored, escapes and markup aside.
  std::vector<TextPlace> places;
  std::vector<TextProblem> problems;  // what the reader found wrong with it already
  // What the reader dropped or changed on the way, told only for a question written.
  std::vector<std::string> notes;

  // Refuses the question; `at`, where the trouble is when not on the question's first line.
  void Refuse(std::string message, TextPlace at = {}) {
    problems.push_back({std::move(message), at});
  }
  void Refuse(std::string message, std::size_t atLine) {
    Refuse(std::move(message), TextPlace{atLine, 0});
  }

  // Where part `part` (0 the question, 1 to 3 an option) starts, as far as it is known.
  TextPlace PlaceOf(std::size_t part) const {
    if (part < places.size() && places[part].line != 0) return places[part];
    return {line, 0};
  }
};

// A question's texts as the files hold them. What a format cannot carry is decided by
// ASCII characters only, which Windows-1251 and UTF-8 write alike, so it is judged on
// the stored bytes before anything is converted.
struct StoredQuestion {
  std::string_view question;
  std::array<std::string_view, testfiles::kOptionCount> options;
  std::string_view key;
  int answer = 0;  // the one option equal to the key, or 0
};

}  // namespace quizfile
