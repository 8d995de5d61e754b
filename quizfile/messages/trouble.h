// A file that cannot be read or written: the file's name and the reason, in the words
// the programs use. It ends the command with exit status 2.
#pragma once

#include <stdexcept>
#include <string>

#include "testfiles/errnomessage.h"
#include "testfiles/ioerror.h"

namespace quizfile {

class Trouble : public std::runtime_error {
 public:
  Trouble(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason) {}
};

// The text files are opened by the standard library, not the file layer; their refusals
// get the words the file layer has for them.
using testfiles::ReasonFromErrno;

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
