#include <CLI/CLI.hpp>

#include <cerrno>
#include <fstream>
#include <iostream>

#include "testfiles/othertestfiles.h"
#include "testfiles/stagedtestpair.h"
#include "quizfile/commands/commands.h"
#include "quizfile/formats/textinput.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/messagesink.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/messages/usageerror.h"

namespace quizfile {
namespace {

constexpr char kStandardInput[] = "-";

FormatName ChosenFormat(const ImportRequest& request) {
  if (request.format) return *request.format;
  if (request.input == kStandardInput) {
    throw UsageError(Tr("reading standard input needs --format"));
  }
  const std::optional<FormatName> fromExtension = FormatFromExtension(request.input);
  if (!fromExtension) {
    throw UsageError(
        Format(Tr("{}: the extension names no format (.txt, .gift, .csv, .json); give --format"),
               {request.input}));
  }
  return *fromExtension;
}

// Counts of one import: what was written, what was not.
struct Tally {
  std::size_t questions = 0;
  std::size_t written = 0;
  std::vector<std::size_t> badLines;
  std::size_t questionProblems = 0;  // the rest of the report's problems are the text's
};

// Questions are written to the temporary pair as they come while all fit so far; the
// pair is put in place only at the end, so a problem anywhere still leaves nothing.
Tally ReadAndStage(const ImportRequest& request, FormatReader& reader, std::istream& in,
                   testfiles::StagedTestPair& staged, Report& report) {
  Tally tally;
  const std::string& target = request.testName;
  reader.ReadAll(in, report, [&](TextQuestion&& question) {
    ++tally.questions;
    const std::size_t before = report.Problems();
    const std::optional<FittedQuestion> fitted = Fit(question, request.fit, report);
    tally.questionProblems += report.Problems() - before;
    if (!fitted) {
      tally.badLines.push_back(question.line);
      return;
    }
    if (!tally.badLines.empty() && !request.skipBad) return;
    AboutFile(target, [&] { staged.Append(fitted->question, fitted->key); });
    TellNotes(*fitted, report);
    ++tally.written;
  });
  return tally;
}

// Every reader reads its input once, so a pipe serves as well as a file.
std::istream& OpenInput(const ImportRequest& request, std::istream& standardInput,
                        std::ifstream& file) {
  if (request.input == kStandardInput) return standardInput;
  errno = 0;
  file.open(request.input, std::ios::binary);
  if (!file) throw Trouble(request.input, ReasonFromErrno(errno));
  return file;
}

// A file of the new test that is a file of another test would spoil that test, so it is
// refused by name, with --force too: the key file of "a" is the questions file of "a_1".
void RefuseFilesOfOtherTests(const std::string& testName) {
  for (const testfiles::OtherTestFile& other : testfiles::FilesOfOtherTests(testName)) {
    const char* reason =
        other.kind == testfiles::TestFileKind::Key
            ? Tr("{} is the key file of the test {}; replacing it would spoil that test")
            : Tr("{} is the questions file of the test {}; replacing it would spoil that test");
    throw Trouble(testName, Format(reason, {other.file, other.otherTest}));
  }
}

// An editor holding the test (or another import putting its own in place) is told in
// the words the second editor gets.
void Commit(const ImportRequest& request, testfiles::StagedTestPair& staged) {
  try {
    staged.Commit(request.force);
  } catch (const testfiles::IoError& error) {
    if (error.Code() != testfiles::kLockViolation) throw Trouble(request.testName, error.Message());
    throw Trouble(
        request.testName,
        Format(Tr("the files of the test «{}» are open in another editor. Close the test there "
                  "or choose another name."),
               {request.testName}));
  }
}

// The text as its reader takes it: through TextInput, or as the bytes are for a reader
// that decodes them itself.
Tally ReadInput(const ImportRequest& request, FormatReader& reader, std::istream& in,
                testfiles::StagedTestPair& staged, Report& report) {
  if (reader.DecodesItself()) {
    const Tally tally = ReadAndStage(request, reader, in, staged, report);
    if (in.bad()) throw Trouble(report.Source(), ReasonFromErrno(errno));
    return tally;
  }
  TextInput text(in);
  if (text.Refusal()) report.Problem(0, *text.Refusal());
  const Tally tally =
      text.Refusal() ? Tally{} : ReadAndStage(request, reader, text.Stream(), staged, report);
  if (text.Stream().bad()) throw Trouble(report.Source(), ReasonFromErrno(errno));
  return tally;
}

}  // namespace

int Import(const ImportRequest& request, std::istream& standardInput) {
  const FormatName format = ChosenFormat(request);
  const ReadingOptions plain;
  if (format != FormatName::Csv &&
      (request.reading.header != plain.header || request.reading.answers != plain.answers)) {
    throw UsageError(Tr("--no-header and --answers are for CSV only"));
  }
  const std::unique_ptr<FormatReader> reader = MakeReader(format, request.reading);
  RefuseFilesOfOtherTests(request.testName);
  if (!request.force && testfiles::StagedTestPair::NameTaken(request.testName)) {
    throw Trouble(request.testName, Tr("the test exists; --force replaces it"));
  }
  std::ifstream file;
  std::istream& in = OpenInput(request, standardInput, file);
  testfiles::StagedTestPair staged;
  AboutFile(request.testName, [&] { staged.Begin(request.testName); });
  Report report(request.input == kStandardInput ? Tr("standard input") : request.input);
  if (request.verbose) report.TellEveryNote();
  errno = 0;
  const Tally tally = ReadInput(request, *reader, in, staged, report);
  if (tally.questions == 0 && report.Problems() == 0) {
    report.Problem(0, Tr("no question found; a test needs at least one"));
  }
  // A text broken as a whole (not one question of it) is never written in part.
  const bool textBroken = report.Problems() > tally.questionProblems;
  const bool someBad = report.Problems() > 0;
  const bool nothingWritten = tally.written == 0 || textBroken || (someBad && !request.skipBad);
  if (nothingWritten) report.ForgetQuestionNotes();
  report.TellNotes();
  if (nothingWritten) {
    Messages().Say(Format(Tr("{}: nothing written"), {request.testName}));
    return kFindings;
  }
  Commit(request, staged);
  if (!tally.badLines.empty()) {
    Messages().Say(Format(Tr("{}: skipped the questions at lines {}"),
                          {request.testName, CommaList(tally.badLines)}));
  }
  Messages().Say(
      Format(Tr("{}: questions written: {}"), {request.testName, std::to_string(tally.written)}));
  return tally.badLines.empty() ? kAllWell : kFindings;  // 0 says everything was written
}

namespace {

struct ImportArguments {
  ImportRequest request;
  std::string formatName;  // empty: from the extension
  std::string answers;     // empty: either, as each answer reads
  bool noHeader = false;
};

CommandRun ImportOptions(CLI::App& command) {
  auto arguments = std::make_shared<ImportArguments>();
  ImportRequest& request = arguments->request;
  command.add_option("FILE", request.input, Tr("The text; - reads standard input"))->required();
  command.add_option("--name", request.testName, Tr("The test to write"))->required();
  command
      .add_option("--format", arguments->formatName,
                  Tr("aiken, gift, csv, json or xml; else from the extension"))
      ->check(CLI::IsMember(FormatNames()));
  command.add_flag("--force", request.force, Tr("Replace an existing test"));
  command.add_flag("--skip-bad", request.skipBad,
                   Tr("Write the questions that fit, list the others (exit status 1)"));
  command.add_flag("--replace-unmappable", request.fit.replaceUnmappable,
                   Tr("Write '?' for each character Windows-1251 lacks"));
  command.add_flag("--keep-unanswerable", request.fit.keepUnanswerable,
                   Tr("Keep a key that matches no option, or several, as it stands"));
  command.add_flag("--verbose", request.verbose, Tr("Tell every note, not each kind once"));
  command.add_flag("--no-header", arguments->noHeader,
                   Tr("CSV: the first line is a question, not the column names"));
  command
      .add_option("--answers", arguments->answers,
                  Tr("CSV: read an answer 1, 2 or 3 as numbers, or as texts"))
      ->check(CLI::IsMember({"numbers", "texts"}));
  return [arguments] {
    if (!arguments->formatName.empty())
      arguments->request.format = FormatFromName(arguments->formatName);
    arguments->request.reading.header = !arguments->noHeader;
    if (!arguments->answers.empty()) {
      arguments->request.reading.answers =
          arguments->answers == "numbers" ? AnswerReading::Numbers : AnswerReading::Texts;
    }
    return Import(arguments->request, std::cin);
  };
}

}  // namespace

Command ImportCommand() { return {"import", Marked("Make a test from text"), ImportOptions}; }

}  // namespace quizfile
