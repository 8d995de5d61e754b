// The findings' sink: problems and notes of a text or a test, counted, each as
// "SOURCE:LINE: message" or "SOURCE: message". They are messages (standard error) unless
// they are the command's data: check's findings go to standard output.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "quizfile/messages/messagesink.h"

namespace quizfile {

class Report {
 public:
  explicit Report(std::string source, std::ostream& out = Messages().Stream())
      : source_(std::move(source)), out_(out) {}

  void Problem(std::size_t line, const std::string& message);
  // A problem of another file than the source: the key file of the test, say.
  void ProblemOf(const std::string& file, const std::string& message);
  void Note(std::size_t line, const std::string& message);
  std::size_t Problems() const noexcept { return problems_; }
  const std::string& Source() const noexcept { return source_; }

 private:
  void Print(const std::string& source, std::size_t line, const std::string& message) const;

  std::string source_;
  std::ostream& out_;
  std::size_t problems_ = 0;
};

}  // namespace quizfile
