#include "quizfile/messages/report.h"

#include <iostream>

#include "quizfile/messages/messages.h"

namespace quizfile {

void Report::Problem(std::size_t line, const std::string& message) {
  ++problems_;
  Print(line, message);
}

void Report::Note(std::size_t line, const std::string& message) {
  Print(line, Format(Tr("note: {}"), {message}));
}

void Report::Print(std::size_t line, const std::string& message) const {
  out_ << source_;
  if (line != 0) out_ << ':' << line;
  out_ << ": " << message << '\n';
}

}  // namespace quizfile
