/*
 * Parses the settings text line by line into an ExamConfig and stops at the first problem.
 * ParseConfig cuts off comments, splits each line at its equals sign and hands the trimmed parts
 * to Apply, which checks one setting and stores it. What has been stored so far also serves to
 * notice a setting given twice. Whether the required folders were named can be told only after the
 * last line.
 */
#include "exam/examconfig.h"

#include <charconv>

namespace exam {
namespace {

// More attempts than any lesson has; a larger number is surely a typing slip.
constexpr int kMostAttempts = 1000;

std::string_view Trimmed(std::string_view text) {
  const std::string_view::size_type begin = text.find_first_not_of(" \t\r");
  // A blank text has no last character to find either, so it is answered before the cut. Counting
  // "\r" as blank lets files with Windows line ends through.
  if (begin == std::string_view::npos) return {};
  const std::string_view::size_type end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

ConfigProblem AtLine(std::size_t line, const std::string& what) {
  return {"Строка " + std::to_string(line) + " файла настройки экзамена: " + what};
}

std::optional<int> AttemptsValue(std::string_view value) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole value must be the number: "3" passes, "3x" stops early at the "x", and a number too
  // big for int comes back as an error.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (number < 1 || number > kMostAttempts) return std::nullopt;
  return number;
}

// Applies one "name = value" line; the problem with it, if any.
std::optional<ConfigProblem> Apply(std::size_t line, std::string_view name, std::string_view value,
                                   ExamConfig& config) {
  const std::string shown(name);
  if (value.empty()) return AtLine(line, "у настройки «" + shown + "» нет значения.");
  if (name == "attempts") {
    if (config.attempts) return AtLine(line, "настройка «attempts» задана второй раз.");
    config.attempts = AttemptsValue(value);
    if (!config.attempts) {
      return AtLine(line,
                    "«attempts» — целое число от 1 до " + std::to_string(kMostAttempts) + ".");
    }
    return std::nullopt;
  }
  if (name != "tests" && name != "results") {
    return AtLine(line,
                  "неизвестная настройка «" + shown + "» (известны tests, results, attempts).");
  }
  if (value.front() != '/') {
    return AtLine(line, "папка «" + std::string(value) + "» должна быть задана полным путём.");
  }
  if (name == "tests") {
    // "tests" may be repeated; each line adds a folder, and their order is the search order.
    config.tests.emplace_back(value);
    return std::nullopt;
  }
  // Empty can stand for "not set yet" because an empty value was refused above.
  if (!config.results.empty()) return AtLine(line, "настройка «results» задана второй раз.");
  config.results = value;
  return std::nullopt;
}

}  // namespace

std::variant<ExamConfig, ConfigProblem> ParseConfig(std::string_view text) {
  ExamConfig config;
  std::size_t number = 0;
  while (!text.empty()) {
    // Blank and comment lines count too, so the number matches what a text editor shows.
    ++number;
    const std::string_view::size_type end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The comment goes before the trimming: "attempts = 3 # lesson" becomes "attempts = 3". A
    // folder name therefore can't contain "#".
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    // Only the first equals sign splits the line, so a folder name may contain others.
    const std::string_view::size_type equals = line.find('=');
    if (equals == std::string_view::npos) return AtLine(number, "ожидается «имя = значение».");
    const std::string_view name = Trimmed(line.substr(0, equals));
    if (auto problem = Apply(number, name, Trimmed(line.substr(equals + 1)), config))
      return *problem;
  }
  if (config.tests.empty()) {
    return ConfigProblem{"В файле настройки экзамена не указана папка тестов (tests = ПАПКА)."};
  }
  if (config.results.empty()) {
    return ConfigProblem{
        "В файле настройки экзамена не указана папка результатов (results = ПАПКА)."};
  }
  return config;
}

}  // namespace exam
