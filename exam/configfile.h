// The admin's exam settings as the helper takes them from disk: only from a file that
// root owns and nobody else may change, naming folders that only the exam's group may
// enter.
#pragma once

#include <string>
#include <variant>

#include "exam/examconfig.h"

namespace exam {

// The settings file the installed helper reads, and no other.
inline constexpr const char* kInstalledConfig = "/etc/quizsmith/exam.conf";

// Reads and checks the settings at `path` (an absolute name) and the folders they name;
// the first thing wrong, in the error box's words, otherwise.
std::variant<ExamConfig, ConfigProblem> LoadConfig(const std::string& path);

}  // namespace exam
