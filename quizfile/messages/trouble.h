// A file that cannot be read or written: the file's name and the reason, in the words
// the programs use. It ends the command with exit status 2.
#pragma once

#include <stdexcept>
#include <string>

#include "testfiles/ioerror.h"

namespace quizfile {

class Trouble : public std::runtime_error {
 public:
  Trouble(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason) {}
};

// The programs' words for a system's refusal to open a file.
std::string ReasonFromErrno(int err);

// Runs `step`, turning the file layer's IoError into a Trouble naming `file`.
template <typename Step>
auto AboutFile(const std::string& file, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const testfiles::IoError& error) {
    throw Trouble(file, error.Message());
  }
}

}  // namespace quizfile
