// What sets the runner apart at start-up: its command, desktop entry and --help line.
#pragma once

#include "shell/runprogram.h"

namespace runner {

inline constexpr shell::ProgramIdentity kIdentity{
    {"quizsmith-test", "The runner of multiple-choice tests."},
    "org.quizsmith.Test",
    &resources::kRunnerIcon};

}  // namespace runner
