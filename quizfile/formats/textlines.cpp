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

bool DropByteOrderMark(std::string& text) {
  if (text.rfind("\xEF\xBB\xBF", 0) != 0) return false;
  text.erase(0, 3);
  return true;
}

}  // namespace quizfile
