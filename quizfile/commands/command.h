// One entry of quizfile's table of commands, as git's builtins and Ninja's tools are
// listed: a command is its file and its line in commandtable.cpp.
#pragma once

#include <functional>
#include <span>

namespace CLI {
class App;
}

namespace quizfile {

// The exit statuses: all well; findings, differences or problems in the input; trouble
// with a file (a Trouble) or the command line (a UsageError).
inline constexpr int kAllWell = 0;
inline constexpr int kFindings = 1;
inline constexpr int kTroubleStatus = 2;

// What runs a command once its command line is read; the exit status.
using CommandRun = std::function<int()>;

struct Command {
  const char* name;
  const char* help;  // English, marked for the catalogue
  // Adds the command's operands and options to `command`, bound to arguments the
  // returned run reads, since only the command knows what it needs.
  CommandRun (*options)(CLI::App& command);
};

// Every command, in the order the help lists them.
std::span<const Command> Commands();

}  // namespace quizfile
