#include <CLI/CLI.hpp>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "testfiles/testfilepair.h"
#include "quizfile/commands/blockoutput.h"
#include "quizfile/commands/commands.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/model/keymatch.h"
#include "quizfile/model/pairreader.h"
#include "quizfile/model/recordtext.h"

namespace quizfile {
namespace {

// Why a question is left out of the export, or nothing.
std::optional<std::string> Unfit(const StoredQuestion& stored,
                                 const testfiles::QuestionRecord& question,
                                 const testfiles::AnswerKeyRecord& key,
                                 const FormatWriter& writer) {
  if (writer.NeedsOneRightOption() && stored.answer == 0)
    return KeyMatchProblem(MatchKey(question, key));
  return writer.CannotCarry(stored);
}

struct FirstPass {
  std::vector<std::uint64_t> skipped;  // questions the format cannot say or carry, by number
  std::size_t problems = 0;
};

void ReportTail(const PairTail& tail, FirstPass& pass, Report& report) {
  if (tail.Empty()) return;
  ++pass.problems;
  report.Problem(0, Tr("the two files do not end together; quizfile check tells more"));
}

// The pair is read once to find what cannot be written, so that nothing at all is
// written when something does not fit, without holding the test in memory.
FirstPass LookThrough(const ExportRequest& request, const FormatWriter& writer, Report& report) {
  PairReader pair(request.testName);
  FirstPass pass;
  const testfiles::QuestionRecord* question = nullptr;
  const testfiles::AnswerKeyRecord* key = nullptr;
  for (std::uint64_t number = 1; pair.Next(question, key); ++number) {
    const StoredQuestion stored = Stored(*question, *key);
    const std::optional<std::string> why = Unfit(stored, *question, *key, writer);
    if (!why) continue;
    if (request.skipBad) {
      pass.skipped.push_back(number);
      report.Note(0, Format(Tr("question {} skipped: {}"), {std::to_string(number), *why}));
    } else {
      ++pass.problems;
      report.Problem(0, Format(Tr("question {}: {}"), {std::to_string(number), *why}));
    }
  }
  ReportTail(pair.Finish(), pass, report);
  return pass;
}

// A format that can carry every question needs no first reading: the files' lengths
// tell whether they end together.
FirstPass LengthsOnly(const ExportRequest& request, Report& report) {
  FirstPass pass;
  ReportTail(PairReader(request.testName).TailByLength(), pass, report);
  return pass;
}

// The errno of the write that failed, or 0 when everything was handed on (or the
// failure left no number).
int WriteAll(const ExportRequest& request, const FirstPass& pass, FormatWriter& writer,
             std::ostream& out) {
  PairReader pair(request.testName);
  const testfiles::QuestionRecord* question = nullptr;
  const testfiles::AnswerKeyRecord* key = nullptr;
  auto skipped = pass.skipped.begin();
  BlockOutput block(out);
  std::ostream blocked(&block);
  writer.Begin(blocked);
  for (std::uint64_t number = 1; pair.Next(question, key); ++number) {
    if (skipped != pass.skipped.end() && *skipped == number) {
      ++skipped;
      continue;
    }
    writer.Write(blocked, Stored(*question, *key));
  }
  writer.End(blocked);
  return block.Finish();
}

// Writes the test to `out` and lets `finish` (a flush, a close) hand the rest on; a
// failure is told with the failed call's own reason where it left one.
template <typename Finish>
void WriteTo(const std::string& outputName, const ExportRequest& request, const FirstPass& pass,
             FormatWriter& writer, std::ostream& out, Finish&& finish) {
  errno = 0;
  int failed = WriteAll(request, pass, writer, out);
  if (failed == 0) finish();
  if (out) return;
  if (failed == 0) failed = errno;
  throw Trouble(outputName, failed != 0 ? ReasonFromErrno(failed) : Tr("could not be written"));
}

// Opening the output empties it, which would destroy the test being read.
void RefuseOutputOverTheTest(const ExportRequest& request) {
  std::error_code ignored;
  for (const std::string& file : {request.testName, testfiles::KeyFileName(request.testName)}) {
    if (std::filesystem::equivalent(request.output, file, ignored)) {
      throw Trouble(request.output, Tr("is a file of the test being exported"));
    }
  }
}

}  // namespace

int Export(const ExportRequest& request, std::ostream& standardOutput) {
  std::unique_ptr<FormatWriter> writer = MakeWriter(request.format);
  Report report(request.testName);
  const FirstPass pass = writer->CarriesEverything() ? LengthsOnly(request, report)
                                                     : LookThrough(request, *writer, report);
  report.TellNotes();
  if (pass.problems > 0) return kFindings;
  if (request.output.empty()) {
    WriteTo(Tr("standard output"), request, pass, *writer, standardOutput,
            [&] { standardOutput.flush(); });
    return pass.skipped.empty() ? kAllWell : kFindings;  // 0 says everything was written
  }
  RefuseOutputOverTheTest(request);
  errno = 0;
  std::ofstream file(request.output, std::ios::binary | std::ios::trunc);
  if (!file) throw Trouble(request.output, ReasonFromErrno(errno));
  WriteTo(request.output, request, pass, *writer, file, [&] { file.close(); });
  return pass.skipped.empty() ? kAllWell : kFindings;
}

namespace {

struct ExportArguments {
  ExportRequest request;
  std::string formatName = "aiken";
  bool excel = false;
};

CommandRun ExportOptions(CLI::App& command) {
  auto arguments = std::make_shared<ExportArguments>();
  ExportRequest& request = arguments->request;
  command.add_option("TEST", request.testName, Tr("The test"))->required();
  command
      .add_option("--format", arguments->formatName,
                  Tr("aiken (the default), gift, csv, json or xml"))
      ->check(CLI::IsMember(FormatNames()));
  command.add_flag("--excel", arguments->excel,
                   Tr("CSV for a spreadsheet: a byte-order mark and ';' between fields"));
  command.add_flag(
      "--skip-bad", request.skipBad,
      Tr("Leave out the questions the format cannot say or carry, and list them (exit status 1)"));
  command.add_option("--output", request.output, Tr("Write to FILE, not to standard output"));
  return [arguments] {
    arguments->request.format = {*FormatFromName(arguments->formatName), arguments->excel};
    return Export(arguments->request, std::cout);
  };
}

}  // namespace

Command ExportCommand() { return {"export", Marked("Write a test as text"), ExportOptions}; }

}  // namespace quizfile
