// quizfile: checks, shows, compares, exports and imports tests as text.
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include "quizfile/commands/commands.h"
#include "quizfile/commands/parserwords.h"
#include "quizfile/commands/unknownword.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/messagesink.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/messages/usageerror.h"

#ifndef QUIZFILE_VERSION
#define QUIZFILE_VERSION "0"
#endif

namespace {

using namespace quizfile;

using ChosenCommands = std::vector<std::pair<const CLI::App*, CommandRun>>;

ChosenCommands AddCommands(CLI::App& app) {
  ChosenCommands commands;
  for (const Command& command : Commands()) {
    CLI::App* subcommand = app.add_subcommand(command.name, Tr(command.help));
    commands.emplace_back(subcommand, command.options(*subcommand));
  }
  return commands;
}

// CLI11 has made sure that exactly one command was given.
int RunChosen(const ChosenCommands& commands) {
  for (const auto& [subcommand, run] : commands) {
    if (subcommand->parsed()) return run();
  }
  throw std::logic_error("no command was chosen");
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit would end the process without a word, an output half written; ignored,
  // the write fails and is reported as the editor reports it.
  std::signal(SIGXFSZ, SIG_IGN);
  InitMessages();
  std::ios::sync_with_stdio(false);
  CLI::App app(
      Tr("Check, show, compare, export and import multiple-choice tests; gather a class's results"),
      "quizfile");
  SetParserWords(app, std::string("quizfile ") + QUIZFILE_VERSION);
  app.require_subcommand(1);
  const ChosenCommands commands = AddCommands(app);
  SetValueWords(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    const std::optional<std::string> unknown =
        UnknownWord(app, std::vector<std::string>(argv + 1, argv + argc));
    Messages().Failure(UsageError(unknown ? *unknown : ParserErrorInWords(error)));
    Messages().Say(Tr("Run with --help for more information."));
    return kTroubleStatus;
  }
  try {
    return RunChosen(commands);
  } catch (const Trouble& error) {
    Messages().Failure(error);
  } catch (const UsageError& error) {
    Messages().Failure(error);
  }
  return kTroubleStatus;
}
