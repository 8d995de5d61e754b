// What the exam tests share: a folder laid out as an admin lays out an exam (a tests
// folder with one test, a results folder) and the settings naming it.
#pragma once

#include <string>
#include <vector>

#include "exam/examconfig.h"
#include "tests/support/files.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace examtesting {

// Three questions; the key of each is its second option.
inline std::vector<support::TestQuestion> ExamQuestions() { return support::TaggedQuestions(3); }

struct ExamLayout {
  support::TempFolder root;
  std::string tests = root.Path("tests");
  std::string results = root.Path("results");

  ExamLayout() {
    std::filesystem::create_directory(tests);
    std::filesystem::create_directory(results);
    support::WriteTest(tests + "/exam", ExamQuestions());
  }

  exam::ExamConfig Config(std::optional<int> attempts = std::nullopt) const {
    return {{tests}, results, attempts};
  }
};

}  // namespace examtesting
