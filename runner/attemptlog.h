// Recording a finished attempt in the class's results folder, and what the student is told
// when it cannot be.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace runner {

struct FinishedAttempt {
  QString test;  // the name as typed
  std::int64_t score = 0;
  std::int64_t answered = 0;
  std::int64_t questions = 0;
};

// Appends `attempt`, stamped with the time now, to the student's file in `folder`.
// Returns the error box's text when it was not saved.
std::optional<QString> RecordAttempt(const QString& folder, const FinishedAttempt& attempt);

}  // namespace runner
