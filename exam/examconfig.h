// The admin's exam settings: which folders hold exam tests, where results go, how many
// attempts a student may start. Read from text of lines "name = value", "#" comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace exam {

struct ExamConfig {
  std::vector<std::string> tests;  // absolute folders, searched in this order
  std::string results;             // absolute folder
  std::optional<int> attempts;     // starts per student and test; none: no limit
};

// What is wrong with the settings, in words for the error box (Russian, UTF-8).
struct ConfigProblem {
  std::string text;
};

// The settings in `text`, or the first thing wrong with them.
std::variant<ExamConfig, ConfigProblem> ParseConfig(std::string_view text);

}  // namespace exam
