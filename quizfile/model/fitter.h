// Says whether a question read from text fits a test's records, and makes them: three
// options, one right option, every text 255 Windows-1251 bytes at most.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "testfiles/records.h"
#include "quizfile/messages/report.h"
#include "quizfile/model/textquestion.h"

namespace quizfile {

struct FitOptions {
  bool keepUnanswerable = false;   // a key matching no option, or several, kept as it is
  bool replaceUnmappable = false;  // a character Windows-1251 lacks becomes '?'
};

struct FittedQuestion {
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  std::size_t line = 0;            // of the question in the text
  std::vector<std::string> notes;  // the reader's and the fitter's, for TellNotes
};

// The records, or nothing when the question does not fit; every problem goes to
// `report`, in line order, with its line.
std::optional<FittedQuestion> Fit(const TextQuestion& text, const FitOptions& options,
                                  Report& report);

// The notes of a question, told once it is written: of one left out, nothing is said.
void TellNotes(const FittedQuestion& fitted, Report& report);

}  // namespace quizfile
