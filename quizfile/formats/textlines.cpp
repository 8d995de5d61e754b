#include "quizfile/formats/textlines.h"

namespace quizfile {

bool TextLines::Next(std::string& line) {
  if (!reading_) {
    if (!std::getline(in_, read_)) return false;
    readAt_ = 0;
    reading_ = true;
  }
  const std::size_t end = read_.find('\r', readAt_);
  if (end == std::string::npos || end + 1 == read_.size()) {
    line.assign(read_, readAt_, end == std::string::npos ? std::string::npos : end - readAt_);
    reading_ = false;
  } else {
    line.assign(read_, readAt_, end - readAt_);
    readAt_ = end + 1;
  }
  ++number_;
  if (number_ == 1) DropByteOrderMark(line);
  return true;
}

std::size_t ColumnAt(std::string_view line, std::size_t offset) {
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0U) != 0x80U) ++column;
  }
  return column;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Compared in place: a search of the library is a call for every character looked at,
// and every text of a million questions is trimmed.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool DropByteOrderMark(std::string& text) {
  if (text.rfind("\xEF\xBB\xBF", 0) != 0) return false;
  text.erase(0, 3);
  return true;
}

}  // namespace quizfile
