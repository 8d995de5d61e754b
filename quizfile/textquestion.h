// A question as text formats hold it: UTF-8 texts, the right option by number, or the
// key's own text where it matches no option or several.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quizfile {

struct TextQuestion {
  std::string question;
  std::vector<std::string> options;
  int answer = 0;   // 1-based number of the right option; 0 when `key` holds the text
  std::string key;  // the key as text, where `answer` is 0
  std::size_t line = 0;  // where it starts in the input, for messages
  std::vector<std::string> problems;  // what the reader found wrong with it already
};

}  // namespace quizfile
