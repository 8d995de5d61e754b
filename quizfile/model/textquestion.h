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

struct TextQuestion {
  std::string question;
  std::vector<std::string> options;
  int answer = 0;   // 1-based number of the right option; 0 when `key` holds the text
  std::string key;  // the key as text, where `answer` is 0
  std::size_t line = 0;  // where it starts in the input, for messages
  std::vector<std::string> problems;  // what the reader found wrong with it already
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
