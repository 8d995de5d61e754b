// Says whether a question read from text fits a test's records, and makes them: three
// options, one right option, every text 255 Windows-1251 bytes at most.
#pragma once

#include <optional>

#include "testfiles/records.h"
#include "quizfile/messages/report.h"
#include "quizfile/model/textquestion.h"

namespace quizfile {

struct FitOptions {
  bool keepUnanswerable = false;  // a key matching no option, or several, kept as it is
  bool replaceUnmappable = false; // a character Windows-1251 lacks becomes '?'
};

struct FittedQuestion {
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
};

// The records, or nothing when the question does not fit; every problem goes to
// `report` with the question's line, empty texts as notes.
std::optional<FittedQuestion> Fit(const TextQuestion& text, const FitOptions& options,
                                  Report& report);

}  // namespace quizfile
