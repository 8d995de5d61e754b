// Lines of a UTF-8 text file, numbered from 1: a byte-order mark at the start and the
// carriage return of a Windows line end are dropped.
#pragma once

#include <istream>
#include <string>

namespace quizfile {

class TextLines {
 public:
  explicit TextLines(std::istream& in) : in_(in) {}

  bool Next(std::string& line);
  std::size_t Number() const noexcept { return number_; }

 private:
  std::istream& in_;
  std::size_t number_ = 0;
};

// Drops a UTF-8 byte-order mark from the start of `text`; whether there was one.
bool DropByteOrderMark(std::string& text);

}  // namespace quizfile
