// The six commands and their entries in the table; each returns an exit status of
// command.h, trouble with a file thrown as Trouble and turned into kTroubleStatus by main.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "quizfile/commands/command.h"
#include "quizfile/formats/format.h"
#include "quizfile/model/fitter.h"

namespace quizfile {

int Show(const std::string& testName, std::ostream& out);
Command ShowCommand();

int Check(const std::vector<std::string>& testNames, std::ostream& out);
Command CheckCommand();

int Diff(const std::string& before, const std::string& after, std::ostream& out);
Command DiffCommand();

struct ExportRequest {
  std::string testName;
  FormatChoice format;
  bool skipBad = false;
  std::string output;  // empty: standard output
};
int Export(const ExportRequest& request, std::ostream& standardOutput);
Command ExportCommand();

struct ImportRequest {
  std::string input;  // "-": standard input
  std::string testName;
  std::optional<FormatName> format;
  bool force = false;
  bool skipBad = false;
  FitOptions fit;
  ReadingOptions reading;
  bool verbose = false;  // every note as it comes, not each kind once
};
int Import(const ImportRequest& request, std::istream& standardInput);
Command ImportCommand();

struct ResultsRequest {
  std::string folder;  // the runner's --results folder
  std::string test;    // empty: every test
  bool csv = false;    // CSV for a spreadsheet instead of an aligned table
  bool excel = false;  // that CSV with a byte-order mark and ';', as a Russian spreadsheet reads it
};
// The class's table from the students' files in the folder; damaged lines are named and
// skipped (status 1).
int Results(const ResultsRequest& request, std::ostream& out);
Command ResultsCommand();

}  // namespace quizfile
