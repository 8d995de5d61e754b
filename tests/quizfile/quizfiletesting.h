// Helpers of the quizfile tests: tests written on disk from Windows-1251 texts, read
// back, and the quizfile binary run as a user runs it.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "quizfile/formats/format.h"
#include "quizfile/model/fitter.h"
#include "testfiles/records.h"
#include "tests/support/files.h"
#include "tests/support/tempfolder.h"

namespace quizfiletesting {

// One question as the files hold it: Windows-1251 texts and the key's own text.
struct RawQuestion {
  std::string question;
  std::array<std::string, 3> options;
  std::string key;

  bool operator==(const RawQuestion&) const = default;
};

// A test of these questions, set down by support::WriteTest (unused slot bytes zero).
void WriteTest(const std::string& testName, const std::vector<RawQuestion>& questions);

// The questions of a test, read to the end of the shorter file.
std::vector<RawQuestion> ReadTest(const std::string& testName);

// Whether every slot of both files has only zeros after its text.
bool UnusedBytesAreZero(const std::string& testName);

// The three-option question "Q<tag>" whose key is option `right` (1-based).
RawQuestion Simple(const std::string& tag, int right = 1);

// What a reader and the checker make of a text: the questions that fit, and the
// messages, source "in", notes told.
struct Imported {
  std::vector<RawQuestion> questions;
  std::string messages;
};
Imported ImportText(quizfile::FormatName format, const std::string& text,
                    const quizfile::FitOptions& fit = {},
                    const quizfile::ReadingOptions& reading = {});

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs build/bin/quizfile with `arguments` in `folder`, `input` on standard input, the
// locale C.UTF-8 unless `environment` ("NAME=value" entries) says otherwise; standard
// output goes to `outputFile` where one is named.
RunResult RunQuizfile(const std::vector<std::string>& arguments, const std::string& folder,
                      const std::string& input = "",
                      const std::vector<std::string>& environment = {},
                      const std::string& outputFile = "");

// A test that runs quizfile in a fresh folder of its own.
class InQuizfileFolder : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return RunQuizfile(arguments, folder.Path().string(), input);
  }
  std::string At(const std::string& name) const { return folder.Path(name); }
  // The names in the folder, sorted, but for the writers' lock file.
  std::vector<std::string> Names() const { return support::NamesBesideTests(folder.Path()); }

  support::TempFolder folder;
};

// build/bin/quizfile started with `arguments` in `folder`, reading standard input from
// `input`, a pipe the caller writes to and closes; its output is dropped.
struct Started {
  pid_t pid = -1;
  int input = -1;
};
Started StartQuizfile(const std::vector<std::string>& arguments, const std::string& folder);

}  // namespace quizfiletesting
