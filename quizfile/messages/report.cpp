#include "quizfile/messages/report.h"

#include <iostream>

#include "quizfile/messages/messages.h"

namespace quizfile {

void Report::Problem(std::size_t line, std::size_t column, const std::string& message) {
  ++problems_;
  Print(line, column, message);
}

void Report::Note(std::size_t line, const std::string& message) {
  Print(line, 0, Format(Tr("note: {}"), {message}));
}

void Report::Print(std::size_t line, std::size_t column, const std::string& message) const {
  out_ << source_;
  if (line != 0) out_ << ':' << line;
  if (line != 0 && column != 0) out_ << ':' << column;
  out_ << ": " << message << '\n';
}

}  // namespace quizfile
