// Findings and problems on standard error, counted, each as "SOURCE:LINE:COLUMN: message",
// "SOURCE:LINE: message" or "SOURCE: message".
#pragma once

#include <cstddef>
#include <iostream>
#include <string>

namespace quizfile {

class Report {
 public:
  explicit Report(std::string source, std::ostream& out = std::cerr)
      : source_(std::move(source)), out_(out) {}

  void Problem(std::size_t line, const std::string& message) { Problem(line, 0, message); }
  void Problem(std::size_t line, std::size_t column, const std::string& message);
  void Note(std::size_t line, const std::string& message);
  std::size_t Problems() const noexcept { return problems_; }
  const std::string& Source() const noexcept { return source_; }

 private:
  void Print(std::size_t line, std::size_t column, const std::string& message) const;

  std::string source_;
  std::ostream& out_;
  std::size_t problems_ = 0;
};

}  // namespace quizfile
