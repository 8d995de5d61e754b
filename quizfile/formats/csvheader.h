// The header lines a CSV of questions may start with: the English column names, or the
// Russian ones a teacher types, in any case, with or without blanks and «ё».
#pragma once

#include <string>
#include <vector>

namespace quizfile {

// Whether the UTF-8 fields name the five columns in one of the languages understood.
bool IsCsvHeader(const std::vector<std::string>& fields);

// The headers understood, as written in a message.
const char* CsvHeadersUnderstood();

}  // namespace quizfile
