// A command's printing to standard output, whose failure (a full disk, a closed pipe)
// is trouble told with the failed write's own reason, as export tells its own.
#pragma once

#include <functional>
#include <ostream>

namespace quizfile {

// Runs `run`, which prints to `out`; its exit status, or a Trouble naming standard
// output when a write to it failed.
int PrintingTo(std::ostream& out, const std::function<int()>& run);

}  // namespace quizfile
