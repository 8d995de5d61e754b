/*
 * Walks the arguments from the left and stops at the first word the CLI11 app does not know, so
 * one call tells of one mistake. UnknownWord checks options before the command against the app's
 * own, then the command itself; UnknownOptionOf goes on from there with that command's options.
 * Both take their suggestion from ClosestWord, which tries beginnings first and edit distance
 * second.
 */
#include "quizfile/commands/unknownword.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <numeric>

#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

// Enough for two swapped letters, which count as two replacements: "shwo" is 2 away from "show".
constexpr std::size_t kMostEdits = 2;

// Levenshtein distance in bytes, keeping one row of the table: before round i, row[j] is the
// distance from the first i - 1 bytes of `a` to the first j of `b`. It starts as 0, 1, 2 and so
// on, the insertions an empty `a` needs.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, as the next column needs it for its diagonal; row[j - 1]
      // already belongs to the new row.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string WithoutDashes(const std::string& word) {
  // For a word of dashes alone the search gives npos, on which substr would throw; capped at the
  // size, it yields an empty text.
  return word.substr(std::min(word.find_first_not_of('-'), word.size()));
}

bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// Every spelling of the options of `app`: "-h", "--help", "--format".
std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    // CLI11 keeps names without their dashes, and arguments are compared as typed.
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  // An empty filter selects every subcommand; the overload without arguments gives only those
  // parsed.
  for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

// "--format=csv" is the option "--format".
std::string OptionOf(const std::string& argument) { return argument.substr(0, argument.find('=')); }

// `option` unknown to `where` ("quizfile", "quizfile show"), whose options are `known`.
std::string UnknownOption(const std::string& option, const std::vector<std::string>& known,
                          const std::string& where) {
  const std::optional<std::string> closest = ClosestWord(option, known);
  if (closest)
    return Format(Tr("{} has no option {}; did you mean {}?"), {where, option, *closest});
  return Format(Tr("{} has no option {}; {} --help lists them"), {where, option, where});
}

// The first option after the command that the command has not.
std::optional<std::string> UnknownOptionOf(const CLI::App& command,
                                           const std::vector<std::string>& arguments,
                                           std::size_t from) {
  const std::vector<std::string> known = OptionNames(command);
  for (std::size_t i = from; i < arguments.size(); ++i) {
    // What follows "--" is an operand, even if it starts with a dash.
    if (arguments[i] == "--") break;
    if (!IsOption(arguments[i])) continue;
    const std::string option = OptionOf(arguments[i]);
    if (std::find(known.begin(), known.end(), option) != known.end()) continue;
    return UnknownOption(option, known, "quizfile " + command.get_name());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ClosestWord(const std::string& word,
                                       const std::vector<std::string>& known) {
  const std::string bare = WithoutDashes(word);
  // An empty text starts every word, so the first known one would always match.
  if (!bare.empty()) {
    for (const std::string& candidate : known) {
      if (WithoutDashes(candidate).starts_with(bare)) return candidate;
    }
  }
  std::optional<std::string> closest;
  std::size_t fewest = kMostEdits + 1;
  for (const std::string& candidate : known) {
    const std::size_t edits = EditDistance(word, candidate);
    // Strictly fewer, so the earlier of two equally close words stays.
    if (edits < fewest) {
      fewest = edits;
      closest = candidate;
    }
  }
  return closest;
}

std::optional<std::string> UnknownWord(const CLI::App& app,
                                       const std::vector<std::string>& arguments) {
  const std::vector<std::string> commands = CommandNames(app);
  const std::vector<std::string> options = OptionNames(app);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (IsOption(argument)) {
      const std::string option = OptionOf(argument);
      if (std::find(options.begin(), options.end(), option) != options.end()) continue;
      return UnknownOption(option, options, "quizfile");
    }
    if (std::find(commands.begin(), commands.end(), argument) == commands.end()) {
      const std::optional<std::string> closest = ClosestWord(argument, commands);
      if (closest) return Format(Tr("{} is no command; did you mean {}?"), {argument, *closest});
      return Format(Tr("{} is no command; quizfile --help lists them"), {argument});
    }
    // The name was found above, so get_subcommand does not throw here.
    return UnknownOptionOf(*app.get_subcommand(argument), arguments, i + 1);
  }
  return std::nullopt;
}

}  // namespace quizfile
