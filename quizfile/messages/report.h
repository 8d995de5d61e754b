// The findings' sink: problems and notes of a text or a test, counted, each as
// "SOURCE:LINE:COLUMN: message", "SOURCE:LINE: message" or "SOURCE: message". They are
// messages (standard error) unless they are the command's data: check's findings go to
// standard output.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "quizfile/messages/messagesink.h"

namespace quizfile {

class Report {
 public:
  explicit Report(std::string source, std::ostream& out = Messages().Stream())
      : source_(std::move(source)), out_(out) {}
  ~Report() { TellNotes(); }

  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void Problem(std::size_t line, const std::string& message) { Problem(line, 0, message); }
  void Problem(std::size_t line, std::size_t column, const std::string& message);
  // A problem of another file than the source: the key file of the test, say.
  void ProblemOf(const std::string& file, const std::string& message);
  // Notes are gathered, so that eighty of a kind do not bury the one problem: each kind
  // is told once, with its count and first lines, when TellNotes is called (or at the
  // end), unless every one is asked for, each as it comes.
  void Note(std::size_t line, const std::string& message);
  void TellEveryNote() noexcept { everyNote_ = true; }
  void TellNotes();
  // Drops the gathered notes at a line (of questions, and of their categories): none of
  // them was written.
  void ForgetQuestionNotes();
  std::size_t Problems() const noexcept { return problems_; }
  const std::string& Source() const noexcept { return source_; }

 private:
  void Print(const std::string& source, std::size_t line, std::size_t column,
             const std::string& message) const;

  struct NoteKind {
    std::string message;
    std::size_t count = 0;
    std::vector<std::size_t> lines;  // the first few
  };

  std::string source_;
  std::ostream& out_;
  std::size_t problems_ = 0;
  bool everyNote_ = false;
  std::vector<NoteKind> notes_;  // in the order each kind first came
};

}  // namespace quizfile
