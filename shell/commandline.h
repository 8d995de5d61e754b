// The options both programs take: --help, --version and --folder DIR, and the runner's
// own: --results DIR, --shuffle, --shuffle-seed N, --exam. They are read before the GUI
// application exists, so that --help and --version need no display.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include <QString>
#include <QStringList>

#include "shell/terminaltexts.h"

namespace shell {

// What a program says about itself on --help.
struct ProgramSummary {
  const char* command;      // the installed command the texts name
  const char* description;  // one line, what the program is for, in English (the catalogue
                            // has its Russian)
};

// The options of a run that goes on to the window.
struct StartOptions {
  std::optional<QString> folder;  // --folder DIR: the working folder instead of the default
  // --results DIR, as an absolute path: where each finished attempt is recorded.
  std::optional<QString> results;
  // --shuffle: questions and options in a new order each attempt, from a random seed
  // or, with --shuffle-seed N (which implies --shuffle), from N.
  bool shuffle = false;
  std::optional<std::uint64_t> shuffleSeed;
  // --exam: the test is taken through the exam helper, which alone opens its files.
  bool exam = false;
  // The helper --exam starts; empty: the installed one beside the program.
  QString examHelper;
};

// What the command line asked for: a run, or an answer already given (help, version,
// refusal) with the exit code the process ends with.
struct AnsweredExit {
  int code;
};
using CommandLineOutcome = std::variant<StartOptions, AnsweredExit>;

// Reads `arguments`, the program's name first; the texts name `summary.command` instead,
// whatever link started the program, and are in `language` (Russian or English). Help and
// version go to standard output (exit 0); an unknown option or a stray argument gets a
// short usage on standard error (exit 2). Only a program that `takesAttemptOptions` (the
// runner) knows the attempt options.
CommandLineOutcome ReadCommandLine(const QStringList& arguments, const ProgramSummary& summary,
                                   bool takesAttemptOptions = false,
                                   QLocale::Language language = TerminalLanguage());

// The process's arguments as text, the program's name first.
QStringList ArgumentsOf(int argc, char** argv);

}  // namespace shell
