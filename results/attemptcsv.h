// A results file as text: a header line, then one CSV line per attempt (RFC 4180: every
// text quoted, so no name with commas, quotes or line breaks can make a line of its own).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "results/attempt.h"

namespace results {

// The first line of every results file, ending in its line break.
extern const std::string_view kHeaderLine;

// `text` as one quoted CSV field.
std::string QuotedField(std::string_view text);

// The line of `attempt`, ending in its line break.
std::string AttemptLine(const Attempt& attempt);

struct ReadAttempt {
  std::size_t line = 0;  // where its line begins, from 1
  Attempt attempt;
};

// What a results file holds: the attempts it could read, and the lines (by number, from
// 1) it could not.
struct ResultsFileContent {
  std::vector<ReadAttempt> attempts;
  std::vector<std::size_t> damagedLines;
};

// Reads the lines of a results file; a line that is not an attempt of `login` (wrong
// number of fields, counts that are not whole numbers, an open quote, another account's
// name) is listed as damaged. The header line, where it stands first, is no attempt.
ResultsFileContent ReadResultsText(std::string_view text, std::string_view login);

}  // namespace results
