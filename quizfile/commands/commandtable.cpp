/*
 * Builds the command table once, in static storage, because the returned span only points into it.
 */
#include "quizfile/commands/commands.h"

#include <array>

namespace quizfile {

std::span<const Command> Commands() {
  static const std::array kCommands = {
      ShowCommand(),   CheckCommand(),  DiffCommand(),
      ExportCommand(), ImportCommand(), ResultsCommand(),
  };
  return kCommands;
}

}  // namespace quizfile
