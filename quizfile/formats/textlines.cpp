#include "quizfile/formats/textlines.h"

namespace quizfile {

bool TextLines::Next(std::string& line) {
  if (!std::getline(in_, line)) return false;
  ++number_;
  if (number_ == 1) DropByteOrderMark(line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool DropByteOrderMark(std::string& text) {
  if (text.rfind("\xEF\xBB\xBF", 0) != 0) return false;
  text.erase(0, 3);
  return true;
}

}  // namespace quizfile
