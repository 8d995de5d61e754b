/*
 * Prints problems at once and counts them, while notes are gathered by their wording until
 * TellNotes prints one line for each kind. When every note is wanted, they are printed at once too
 * and nothing is gathered.
 */
#include "quizfile/messages/report.h"

#include <algorithm>

#include "quizfile/messages/messages.h"

namespace quizfile {

void Report::Problem(std::size_t line, std::size_t column, const std::string& message) {
  ++problems_;
  Print(source_, line, column, message);
}

void Report::ProblemOf(const std::string& file, const std::string& message) {
  ++problems_;
  Print(file, 0, 0, message);
}

namespace {

constexpr std::size_t kLinesTold = 3;

std::string LinesOf(const std::vector<std::size_t>& lines, std::size_t count) {
  std::string out = CommaList(lines);
  if (count > lines.size()) {
    out = Format(Tr("{} and {} more; --verbose lists them"),
                 {out, std::to_string(count - lines.size())});
  }
  return out;
}

}  // namespace

void Report::Note(std::size_t line, const std::string& message) {
  if (everyNote_) {
    Print(source_, line, 0, Format(Tr("note: {}"), {message}));
    return;
  }
  auto kind = std::find_if(notes_.begin(), notes_.end(),
                           [&](const NoteKind& k) { return k.message == message; });
  if (kind == notes_.end()) kind = notes_.insert(notes_.end(), NoteKind{message, 0, {}});
  ++kind->count;
  if (kind->lines.size() < kLinesTold && line != 0) kind->lines.push_back(line);
}

void Report::ForgetQuestionNotes() {
  // Kinds that hold no line number stay, with their counts.
  std::erase_if(notes_, [](const NoteKind& kind) { return !kind.lines.empty(); });
}

void Report::TellNotes() {
  for (const NoteKind& kind : notes_) {
    if (kind.count == 1) {
      Print(source_, kind.lines.empty() ? 0 : kind.lines.front(), 0,
            Format(Tr("note: {}"), {kind.message}));
      continue;
    }
    const std::string times = std::to_string(kind.count);
    Print(source_, 0, 0,
          kind.lines.empty() ? Format(Tr("note: {}: {} times"), {kind.message, times})
                             : Format(Tr("note: {}: {} times, at lines {}"),
                                      {kind.message, times, LinesOf(kind.lines, kind.count)}));
  }
  // Emptied so that a second call does not tell the same notes again.
  notes_.clear();
}

void Report::Print(const std::string& source, std::size_t line, std::size_t column,
                   const std::string& message) const {
  out_ << source;
  if (line != 0) out_ << ':' << line;
  // A column means nothing without its line, so it is left out when the line is 0.
  if (line != 0 && column != 0) out_ << ':' << column;
  out_ << ": " << message << '\n';
}

}  // namespace quizfile
