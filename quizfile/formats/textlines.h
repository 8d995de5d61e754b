// Lines of a UTF-8 text file, numbered from 1: a byte-order mark at the start is
// dropped, and a line ends at a line feed, a carriage return and line feed (Windows) or
// a carriage return alone (old Macintosh editors).
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace quizfile {

class TextLines {
 public:
  explicit TextLines(std::istream& in) : in_(in) {}

  bool Next(std::string& line);
  std::size_t Number() const noexcept { return number_; }

 private:
  std::istream& in_;
  std::size_t number_ = 0;
  std::string read_;        // up to a line feed; may hold lines that end at a carriage return
  std::size_t readAt_ = 0;  // where the next line of read_ starts
  bool reading_ = false;    // whether read_ still holds lines
};

// The column, in characters from 1, of the byte at `offset` of the UTF-8 `line`.
std::size_t ColumnAt(std::string_view line, std::size_t offset);

// `text` without the blanks (spaces, tabs, line breaks) at either end.
std::string_view Trimmed(std::string_view text);

// Drops a UTF-8 byte-order mark from the start of `text`; whether there was one.
bool DropByteOrderMark(std::string& text);

}  // namespace quizfile
