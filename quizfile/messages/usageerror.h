// A command line that asks for what cannot be done (standard input without a format, an
// extension that names none): told like CLI11's own usage errors, with exit status 2.
// Only these are caught as the user's mistake; any other exception is the program's.
#pragma once

#include <stdexcept>
#include <string>

namespace quizfile {

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quizfile
