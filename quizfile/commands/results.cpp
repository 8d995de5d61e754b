// quizfile results: the class's table from a results folder, one row per student and test.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "quizfile/commands/attemptpairs.h"
#include "quizfile/commands/commands.h"
#include "quizfile/commands/printedoutput.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/report.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/messages/usageerror.h"
#include "results/attemptcsv.h"
#include "results/resultslog.h"
#include "testfiles/ioerror.h"
#include "testfiles/recordreader.h"

namespace quizfile {
namespace {

namespace fs = std::filesystem;

struct Row {
  std::string login;
  std::string fullName;
  std::string test;
  std::int64_t attempts = 0;
  std::int64_t lastScore = 0;
  std::string lastTime;
  std::int64_t bestScore = 0;
};

// More than any runner writes (a line is about a hundred bytes: eighty thousand attempts),
// and little enough that reading a file and its lines stays within tens of megabytes.
constexpr std::uint64_t kMostResultsBytes = 8 * 1024 * 1024;

// Read through the file layer, which opens only a regular file and never waits on one;
// nothing when the file is larger than any runner writes, however large it claims to be
// or grows while it is read.
std::optional<std::string> ReadBounded(const std::string& file) {
  testfiles::RecordReader reader;
  reader.Open(file, 1);
  if (reader.LengthAtOpen() > kMostResultsBytes) return std::nullopt;
  std::string text;
  text.reserve(reader.LengthAtOpen());
  for (auto byte = reader.Next(); !byte.empty(); byte = reader.Next()) {
    if (text.size() == kMostResultsBytes) return std::nullopt;
    text += static_cast<char>(byte.front());
  }
  return text;
}

// The students' files of `folder`, LOGIN.csv, in name order.
std::vector<fs::directory_entry> ResultFiles(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator listing(folder, error);
  if (error) throw Trouble(folder, ReasonFromErrno(error.value()));
  std::vector<fs::directory_entry> files;
  for (const fs::directory_entry& entry : listing) {
    if (entry.path().extension() == ".csv") files.push_back(entry);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The file's attempts in the order they were appended, so the last is the latest
// whatever zones the times were written in.
void Gather(const std::vector<results::Attempt>& attempts,
            std::map<std::pair<std::string, std::string>, Row>& rows) {
  for (const results::Attempt& attempt : attempts) {
    Row& row = rows[{attempt.login, attempt.test}];
    row.login = attempt.login;
    row.fullName = attempt.fullName;
    row.test = attempt.test;
    row.bestScore = row.attempts == 0 ? attempt.score : std::max(row.bestScore, attempt.score);
    ++row.attempts;
    row.lastScore = attempt.score;
    row.lastTime = attempt.time;
  }
}

// A field a spreadsheet would take for a formula is led by an apostrophe, which it shows
// as text.
std::string CsvCell(std::string_view text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
    return results::QuotedField("'" + std::string(text));
  }
  return results::QuotedField(text);
}

std::vector<std::string> Cells(const Row& row) {
  return {row.login,
          row.fullName,
          row.test,
          std::to_string(row.attempts),
          std::to_string(row.lastScore),
          row.lastTime,
          std::to_string(row.bestScore)};
}

std::vector<std::string> Headings() {
  return {Tr("login"),      Tr("full name"), Tr("test"),      Tr("attempts"),
          Tr("last score"), Tr("last time"), Tr("best score")};
}

// An exam's attempt, as a row: who, which test, when it began and ended, and its score.
struct ExamRow {
  std::string login;
  std::string fullName;
  std::string test;
  std::vector<std::string> cells;
};

std::vector<std::string> ExamHeadings() {
  return {Tr("login"), Tr("full name"), Tr("test"), Tr("started"), Tr("finished"), Tr("score")};
}

ExamRow ExamRowOf(const std::string& login, const PairedAttempt& pair) {
  // The finish's name is the one the attempt ended under; a start alone has its own.
  const results::Attempt& known = pair.finish ? *pair.finish : *pair.start;
  ExamRow row{login, known.fullName, known.test, {}};
  row.cells = {login,
               known.fullName,
               known.test,
               pair.start ? pair.start->time : Tr("not recorded"),
               pair.finish ? pair.finish->time : Tr("not finished"),
               pair.finish ? std::to_string(pair.finish->score) : std::string()};
  return row;
}

void WriteCsv(const std::vector<std::string>& headings,
              const std::vector<std::vector<std::string>>& rows, bool excel, std::ostream& out) {
  if (excel) out << "\xEF\xBB\xBF";
  const char* const separator = excel ? ";" : ",";
  const auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      out << (i == 0 ? "" : separator) << CsvCell(cells[i]);
    out << "\r\n";
  };
  line(headings);
  for (const std::vector<std::string>& cells : rows) line(cells);
}

// Characters, not bytes, so that Cyrillic names line up.
std::size_t Width(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A name's line breaks and tabs would break the table's lines; they show as blanks.
std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  return text;
}

void WriteTable(const std::vector<std::string>& headings,
                const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  std::vector<std::vector<std::string>> lines{headings};
  lines.insert(lines.end(), rows.begin(), rows.end());
  std::vector<std::size_t> widths(lines.front().size());
  for (std::vector<std::string>& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      cells[i] = OneLine(std::move(cells[i]));
      widths[i] = std::max(widths[i], Width(cells[i]));
    }
  }
  for (const std::vector<std::string>& cells : lines) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      text += cells[i];
      if (i + 1 < cells.size()) text += std::string(widths[i] - Width(cells[i]) + 2, ' ');
    }
    // An empty last cell (an attempt with no score yet) leaves no blanks at the line's end.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << '\n';
  }
}

// The attempts of the student's file `entry`, LOGIN.csv, read under the room's rules; none,
// with the reason named, when the file is not one to count.
std::optional<results::ResultsFileContent> StudentFile(const fs::directory_entry& entry,
                                                       std::size_t& problems) {
  const std::string file = entry.path().string();
  Report report(file);
  const auto skipped = [&](const std::string& reason) {
    report.Problem(0, reason);
    ++problems;
    return std::nullopt;
  };
  std::error_code error;
  // A link or anything but a regular file under a student's name was not written by
  // the runner, which never writes through one.
  if (!fs::is_regular_file(entry.symlink_status(error)))
    return skipped(Tr("not a regular file; skipped"));
  // A second name was not made by the runner or the helper, which refuse to append to one.
  const std::uintmax_t names = fs::hard_link_count(entry.path(), error);
  if (!error && names > 1) return skipped(Tr("has more than one name; skipped"));
  // The file is the student's only when it is their own account's: one made under
  // another's name before they ever finished a test would speak for them.
  const std::string login = entry.path().stem().string();
  const std::string owner = results::OwnerLogin(file);
  if (owner != login) {
    return skipped(
        Format(Tr("belongs to the account \"{}\", not to \"{}\"; skipped"), {owner, login}));
  }
  // One file that cannot be read, or is too large to, keeps nobody else's rows out.
  std::optional<std::string> text;
  try {
    text = ReadBounded(file);
  } catch (const testfiles::IoError& failure) {
    return skipped(Format(Tr("cannot be read ({}); skipped"), {failure.Message()}));
  }
  if (!text) {
    return skipped(Format(Tr("larger than {} MB, more than any runner writes; skipped"),
                          {std::to_string(kMostResultsBytes / (1024 * 1024))}));
  }
  // A line counts only for the student whose file it is: nobody adds rows for another.
  results::ResultsFileContent content = results::ReadResultsText(*text, login);
  for (const std::size_t line : content.damagedLines) {
    report.Problem(line, Tr("not a line of an attempt; skipped"));
  }
  problems += report.Problems();
  return content;
}

// Each student's attempts of `folder`, by login, in the order their file holds them.
std::map<std::string, std::vector<results::Attempt>> AttemptsByLogin(const std::string& folder,
                                                                     const std::string& onlyTest,
                                                                     std::size_t& problems) {
  std::map<std::string, std::vector<results::Attempt>> attempts;
  for (const fs::directory_entry& entry : ResultFiles(folder)) {
    const std::optional<results::ResultsFileContent> content = StudentFile(entry, problems);
    if (!content) continue;
    std::vector<results::Attempt>& own = attempts[entry.path().stem().string()];
    for (const results::ReadAttempt& read : content->attempts) {
      if (onlyTest.empty() || read.attempt.test == onlyTest) own.push_back(read.attempt);
    }
  }
  return attempts;
}

void WriteRows(const std::vector<std::string>& headings,
               const std::vector<std::vector<std::string>>& rows, const ResultsRequest& request,
               std::ostream& out) {
  if (request.csv) {
    WriteCsv(headings, rows, request.excel, out);
  } else {
    WriteTable(headings, rows, out);
  }
}

int ClassTable(const ResultsRequest& request, std::ostream& out) {
  std::size_t problems = 0;
  std::map<std::pair<std::string, std::string>, Row> gathered;
  for (const auto& [login, attempts] : AttemptsByLogin(request.folder, request.test, problems)) {
    Gather(attempts, gathered);
  }
  std::vector<Row> rows;
  for (auto& [key, row] : gathered) rows.push_back(std::move(row));
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::tie(a.test, a.fullName, a.login) < std::tie(b.test, b.fullName, b.login);
  });
  std::vector<std::vector<std::string>> cells;
  for (const Row& row : rows) cells.push_back(Cells(row));
  WriteRows(Headings(), cells, request, out);
  return problems == 0 ? kAllWell : kFindings;
}

// An exam's results folder: each attempt, its start beside its finish, and the starts no
// finish followed, which a teacher must see (the student may have quit to begin again).
int ExamTable(const ResultsRequest& request, const std::string& startsFolder, std::ostream& out) {
  std::size_t problems = 0;
  const auto finishes = AttemptsByLogin(request.folder, request.test, problems);
  const auto starts = AttemptsByLogin(startsFolder, request.test, problems);
  std::set<std::string> logins;
  for (const auto* side : {&finishes, &starts}) {
    for (const auto& [login, attempts] : *side) logins.insert(login);
  }
  const auto of = [](const auto& side, const std::string& login) {
    const auto found = side.find(login);
    return found == side.end() ? std::vector<results::Attempt>{} : found->second;
  };
  std::vector<ExamRow> rows;
  for (const std::string& login : logins) {
    for (const PairedAttempt& pair : PairAttempts(of(starts, login), of(finishes, login))) {
      rows.push_back(ExamRowOf(login, pair));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ExamRow& a, const ExamRow& b) {
    return std::tie(a.test, a.fullName, a.login) < std::tie(b.test, b.fullName, b.login);
  });
  std::vector<std::vector<std::string>> cells;
  for (const ExamRow& row : rows) cells.push_back(row.cells);
  WriteRows(ExamHeadings(), cells, request, out);
  return problems == 0 ? kAllWell : kFindings;
}

}  // namespace

int Results(const ResultsRequest& request, std::ostream& out) {
  // The exam helper keeps its starts in a folder of the results; the runner makes none.
  const std::string startsFolder = request.folder + "/" + results::kStartsFolder;
  std::error_code error;
  const fs::file_status starts = fs::symlink_status(startsFolder, error);
  if (fs::is_directory(starts)) return ExamTable(request, startsFolder, out);
  if (!fs::exists(starts)) return ClassTable(request, out);
  // A link leads out of the folder, and the helper makes nothing else under that name.
  Report(startsFolder).Problem(0, Tr("not a folder; skipped"));
  ClassTable(request, out);
  return kFindings;
}

namespace {

struct ResultsArguments {
  ResultsRequest request;
  std::string formatName = "table";
};

CommandRun ResultsOptions(CLI::App& command) {
  auto arguments = std::make_shared<ResultsArguments>();
  ResultsRequest& request = arguments->request;
  command.add_option("DIR", request.folder, Tr("The runner's results folder"))->required();
  command.add_option("--test", request.test, Tr("Only the attempts at this test"));
  command.add_option("--format", arguments->formatName, Tr("table (the default) or csv"))
      ->check(CLI::IsMember({"table", "csv"}));
  command.add_flag("--excel", arguments->request.excel,
                   Tr("CSV for a spreadsheet: a byte-order mark and ';' between fields"));
  return [arguments] {
    arguments->request.csv = arguments->formatName == "csv";
    if (arguments->request.excel && !arguments->request.csv)
      throw UsageError(Tr("--excel is for --format csv only"));
    return PrintingTo(std::cout, [&] { return Results(arguments->request, std::cout); });
  };
}

}  // namespace

Command ResultsCommand() {
  return {"results", Marked("Print the class's table of finished attempts"), ResultsOptions};
}

}  // namespace quizfile
