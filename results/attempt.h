// One finished attempt at a test, as the class's results keep it: all texts UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace results {

struct Attempt {
  std::string time;      // when the score was shown, ISO 8601 with the zone
  std::string login;     // the account's name, which is also its results file's name
  std::string fullName;  // the account's full name
  std::string computer;  // the computer's name
  std::string test;      // the test's name as the student typed it
  std::int64_t score = 0;
  std::int64_t answered = 0;   // questions with an option chosen
  std::int64_t questions = 0;  // questions in the test
};

}  // namespace results
