// A command or option the parser does not know, named as such with the known one
// closest to it, as a user who mistyped one needs to hear rather than that a command
// is missing or an operand not expected.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace quizfile {

// The known word closest to `word`: one it starts (dashes aside, so "-v" finds
// "--version"), else one at most two edits away; nothing when none is.
std::optional<std::string> ClosestWord(const std::string& word,
                                       const std::vector<std::string>& known);

// What is wrong with `arguments` (the command line after the program's name) where it
// holds an unknown command or option, once the parser has refused it.
std::optional<std::string> UnknownWord(const CLI::App& app,
                                       const std::vector<std::string>& arguments);

}  // namespace quizfile
