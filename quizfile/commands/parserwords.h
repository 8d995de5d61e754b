// The command-line parser's own words (its help's labels, its errors) in the user's
// language, as every other message of quizfile is.
#pragma once

#include <string>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace quizfile {

// Before the commands are added, which take them over: the help's labels and groups,
// and the help and version flags with their descriptions.
void SetParserWords(CLI::App& app, const std::string& version);

// After: the groups of the commands and the names of the values every option takes.
void SetValueWords(CLI::App& app);

// A parse error in quizfile's words; the parser's own where it is of a kind not known.
std::string ParserErrorInWords(const CLI::Error& error);

}  // namespace quizfile
