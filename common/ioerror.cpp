/*
 * Turns an I/O error code into readable text by searching a small table, and builds the exception
 * that carries both.
 */
#include "ioerror.h"

#include <iterator>

namespace quiz {
namespace {

struct CodeMessage {
  std::int32_t code;
  const char* message;
};

constexpr CodeMessage kMessages[] = {
    {2, "File not found"},          {3, "Invalid filename"},          {4, "Too many open files"},
    {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
    {106, "Invalid numeric input"}, {1392, "Test files out of step: create the test again"},
};

}  // namespace

std::string IoErrorMessage(std::int32_t code) {
  for (const CodeMessage& entry : kMessages) {
    if (entry.code == code) return entry.message;
  }
  // A code the table lacks still gets a text: 7 gives "I/O error 7".
  return "I/O error " + std::to_string(code);
}

IoError::IoError(std::int32_t code) : std::runtime_error(IoErrorMessage(code)), code_(code) {}

}  // namespace quiz
