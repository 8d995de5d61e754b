// What sets the editor apart at start-up: its command, desktop entry and --help line.
#pragma once

#include "shell/runprogram.h"

namespace editor {

inline constexpr shell::ProgramIdentity kIdentity{
    {"quizsmith", "The editor of multiple-choice tests."},
    "org.quizsmith.Quizsmith",
    &resources::kEditorIcon};

}  // namespace editor
