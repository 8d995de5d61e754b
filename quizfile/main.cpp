// quizfile: checks, shows, compares, exports and imports tests as text.
#include <CLI/CLI.hpp>

#include <iostream>

#include "quizfile/commands/commands.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/trouble.h"

#ifndef QUIZFILE_VERSION
#define QUIZFILE_VERSION "0"
#endif

namespace {

using namespace quizfile;

const std::vector<std::string> kFormatNames = {"aiken", "gift", "csv", "json"};

struct Arguments {
  std::vector<std::string> tests;
  std::string formatName = "aiken";
  bool excel = false;
  ExportRequest exportRequest;
  ImportRequest importRequest;
  std::string importFormat;
  ResultsRequest resultsRequest;
  std::string resultsFormat = "table";
};

void AddShow(CLI::App& app, Arguments& arguments) {
  CLI::App* show = app.add_subcommand("show", Tr("Print every question, its options and its key"));
  show->add_option("TEST", arguments.tests, Tr("The test (its questions file)"))->required()->expected(1);
}

void AddCheck(CLI::App& app, Arguments& arguments) {
  CLI::App* check = app.add_subcommand("check", Tr("Report what is wrong with each test"));
  check->add_option("TEST", arguments.tests, Tr("The tests (their questions files)"))->required();
}

void AddDiff(CLI::App& app, Arguments& arguments) {
  CLI::App* diff = app.add_subcommand("diff", Tr("Compare two tests question by question"));
  diff->add_option("A", arguments.tests, Tr("The two tests"))->required()->expected(2);
}

void AddExport(CLI::App& app, Arguments& arguments) {
  CLI::App* command = app.add_subcommand("export", Tr("Write a test as text"));
  command->add_option("TEST", arguments.exportRequest.testName, Tr("The test"))->required();
  command->add_option("--format", arguments.formatName, Tr("aiken (the default), gift, csv or json"))
      ->check(CLI::IsMember(kFormatNames));
  command->add_flag("--excel", arguments.excel,
                    Tr("CSV for a spreadsheet: a byte-order mark and ';' between fields"));
  command->add_flag("--skip-bad", arguments.exportRequest.skipBad,
                    Tr("Leave out the questions the format cannot say, and list them"));
  command->add_option("--output", arguments.exportRequest.output, Tr("Write to FILE, not to standard output"));
}

void AddImport(CLI::App& app, Arguments& arguments) {
  ImportRequest& request = arguments.importRequest;
  CLI::App* command = app.add_subcommand("import", Tr("Make a test from text"));
  command->add_option("FILE", request.input, Tr("The text; - reads standard input"))->required();
  command->add_option("--name", request.testName, Tr("The test to write"))->required();
  command->add_option("--format", arguments.importFormat, Tr("aiken, gift, csv or json; else from the extension"))
      ->check(CLI::IsMember(kFormatNames));
  command->add_flag("--force", request.force, Tr("Replace an existing test"));
  command->add_flag("--skip-bad", request.skipBad, Tr("Write the questions that fit, list the others"));
  command->add_flag("--replace-unmappable", request.fit.replaceUnmappable,
                    Tr("Write '?' for each character Windows-1251 lacks"));
  command->add_flag("--keep-unanswerable", request.fit.keepUnanswerable,
                    Tr("Keep a key that matches no option, or several, as it stands"));
}

void AddResults(CLI::App& app, Arguments& arguments) {
  ResultsRequest& request = arguments.resultsRequest;
  CLI::App* command = app.add_subcommand("results", Tr("Print the class's table of finished attempts"));
  command->add_option("DIR", request.folder, Tr("The runner's results folder"))->required();
  command->add_option("--test", request.test, Tr("Only the attempts at this test"));
  command->add_option("--format", arguments.resultsFormat, Tr("table (the default) or csv"))
      ->check(CLI::IsMember({"table", "csv"}));
}

int RunCommand(const CLI::App& app, Arguments& arguments) {
  if (app.got_subcommand("results")) {
    arguments.resultsRequest.csv = arguments.resultsFormat == "csv";
    return Results(arguments.resultsRequest, std::cout);
  }
  if (app.got_subcommand("show")) return Show(arguments.tests.front(), std::cout);
  if (app.got_subcommand("check")) return Check(arguments.tests, std::cout);
  if (app.got_subcommand("diff")) return Diff(arguments.tests[0], arguments.tests[1], std::cout);
  if (app.got_subcommand("export")) {
    arguments.exportRequest.format = {*FormatFromName(arguments.formatName), arguments.excel};
    return Export(arguments.exportRequest, std::cout);
  }
  if (!arguments.importFormat.empty()) arguments.importRequest.format = FormatFromName(arguments.importFormat);
  return Import(arguments.importRequest, std::cin);
}

}  // namespace

int main(int argc, char** argv) {
  InitMessages();
  std::ios::sync_with_stdio(false);
  CLI::App app(Tr("Check, show, compare, export and import multiple-choice tests"), "quizfile");
  app.set_version_flag("--version", std::string("quizfile ") + QUIZFILE_VERSION);
  app.require_subcommand(1);
  Arguments arguments;
  AddShow(app, arguments);
  AddCheck(app, arguments);
  AddDiff(app, arguments);
  AddExport(app, arguments);
  AddImport(app, arguments);
  AddResults(app, arguments);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? kAllWell : kTroubleStatus;
  }
  try {
    return RunCommand(app, arguments);
  } catch (const Trouble& error) {
    std::cout.flush();
    std::cerr << "quizfile: " << error.what() << '\n';
  } catch (const std::invalid_argument& error) {
    std::cerr << "quizfile: " << error.what() << '\n';
  }
  return kTroubleStatus;
}
