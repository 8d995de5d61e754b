#include "results/attemptcsv.h"

#include <array>
#include <charconv>
#include <optional>

namespace results {
namespace {

constexpr std::size_t kFieldCount = 8;
// Longer counts are no attempt of a test of records: they would not fit the number.
constexpr std::size_t kMostDigits = 18;

// One line's fields, or nothing when the line is not well-formed CSV.
struct ParsedLine {
  std::optional<std::vector<std::string>> fields;
  std::size_t lineBreaks = 0;  // the line breaks inside quoted fields and at its end
};

// Reads one record from `text` at `at`, which it moves past the record's line break.
ParsedLine ParseLine(std::string_view text, std::size_t& at) {
  ParsedLine parsed;
  std::vector<std::string> fields(1);
  bool quoted = false;
  bool afterQuote = false;  // a quoted field has closed; only ',' or the line's end may follow
  bool broken = false;
  while (at < text.size()) {
    const char c = text[at++];
    if (quoted) {
      if (c == '\n') ++parsed.lineBreaks;
      if (c != '"') {
        fields.back() += c;
      } else if (at < text.size() && text[at] == '"') {
        fields.back() += '"';
        ++at;
      } else {
        quoted = false;
        afterQuote = true;
      }
      continue;
    }
    if (c == '\n') {
      ++parsed.lineBreaks;
      break;
    }
    if (c == '\r' && at < text.size() && text[at] == '\n') continue;
    if (c == ',') {
      fields.emplace_back();
      afterQuote = false;
    } else if (c == '"' && fields.back().empty() && !afterQuote) {
      quoted = true;
    } else if (afterQuote || c == '"') {
      broken = true;
    } else {
      fields.back() += c;
    }
  }
  if (!quoted && !broken) parsed.fields = std::move(fields);
  return parsed;
}

std::optional<std::int64_t> Count(const std::string& field) {
  if (field.empty() || field.size() > kMostDigits) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<Attempt> AttemptOf(std::vector<std::string>& fields, std::string_view login) {
  if (fields.size() != kFieldCount || fields[1] != login || fields[0].empty()) return std::nullopt;
  const std::optional<std::int64_t> score = Count(fields[5]);
  const std::optional<std::int64_t> answered = Count(fields[6]);
  const std::optional<std::int64_t> questions = Count(fields[7]);
  if (!score || !answered || !questions) return std::nullopt;
  return Attempt{std::move(fields[0]),
                 std::move(fields[1]),
                 std::move(fields[2]),
                 std::move(fields[3]),
                 std::move(fields[4]),
                 *score,
                 *answered,
                 *questions};
}

}  // namespace

const std::string_view kHeaderLine =
    "time,login,full_name,computer,test,score,answered,questions\n";

std::string QuotedField(std::string_view text) {
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

std::string AttemptLine(const Attempt& attempt) {
  std::string line;
  for (const std::string* text :
       {&attempt.time, &attempt.login, &attempt.fullName, &attempt.computer, &attempt.test}) {
    line += QuotedField(*text) + ',';
  }
  return line + std::to_string(attempt.score) + ',' + std::to_string(attempt.answered) + ',' +
         std::to_string(attempt.questions) + '\n';
}

ResultsFileContent ReadResultsText(std::string_view text, std::string_view login) {
  ResultsFileContent content;
  std::size_t at = 0;
  std::size_t line = 1;
  if (text.starts_with(kHeaderLine)) {
    at = kHeaderLine.size();
    ++line;
  }
  while (at < text.size()) {
    const std::size_t begin = at;
    ParsedLine parsed = ParseLine(text, at);
    std::optional<Attempt> attempt;
    if (parsed.fields) attempt = AttemptOf(*parsed.fields, login);
    if (attempt) {
      content.attempts.push_back({line, std::move(*attempt)});
      line += parsed.lineBreaks;
      continue;
    }
    if (text.substr(begin, at - begin).find_first_not_of("\r\n") == std::string_view::npos) {
      line += parsed.lineBreaks;
      continue;
    }
    // A damaged line's quotes mean nothing: reading goes on at the next line, so a torn
    // line cannot swallow the attempts after it.
    content.damagedLines.push_back(line);
    const std::size_t lineEnd = text.find('\n', begin);
    at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    ++line;
  }
  return content;
}

}  // namespace results
