#include "quizfile/messages/report.h"

#include "quizfile/messages/messages.h"

namespace quizfile {

void Report::Problem(std::size_t line, const std::string& message) {
  ++problems_;
  Print(source_, line, message);
}

void Report::ProblemOf(const std::string& file, const std::string& message) {
  ++problems_;
  Print(file, 0, message);
}

void Report::Note(std::size_t line, const std::string& message) {
  Print(source_, line, Format(Tr("note: {}"), {message}));
}

void Report::Print(const std::string& source, std::size_t line, const std::string& message) const {
  out_ << source;
  if (line != 0) out_ << ':' << line;
  out_ << ": " << message << '\n';
}

}  // namespace quizfile
