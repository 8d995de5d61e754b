#include "quizfile/formats/csvheader.h"

#include <array>
#include <string_view>

namespace quizfile {
namespace {

constexpr std::size_t kColumns = 5;
constexpr std::array<std::array<std::string_view, kColumns>, 2> kHeaders = {{
    {"question", "option1", "option2", "option3", "answer"},
    {"вопрос", "вариант1", "вариант2", "вариант3", "ответ"},
}};

// A column name as compared: blanks gone, ASCII and Cyrillic capitals made small, «ё»
// read as «е». In UTF-8, А..П are D0 90..9F (а..п D0 B0..BF), Р..Я D0 A0..AF (р..я
// D1 80..8F), Ё D0 81 and ё D1 91.
std::string ComparedName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (c == ' ' || c == '\t') continue;
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c == 0xD0 && next == 0x81) || (c == 0xD1 && next == 0x91)) {
      out += "е";
      ++i;
    } else if (c == 0xD0 && next >= 0x90 && next <= 0x9F) {
      out += {static_cast<char>(0xD0), static_cast<char>(next + 0x20)};
      ++i;
    } else if (c == 0xD0 && next >= 0xA0 && next <= 0xAF) {
      out += {static_cast<char>(0xD1), static_cast<char>(next - 0x20)};
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace

bool IsCsvHeader(const std::vector<std::string>& fields) {
  if (fields.size() != kColumns) return false;
  for (const auto& header : kHeaders) {
    bool same = true;
    for (std::size_t i = 0; i < kColumns && same; ++i) same = ComparedName(fields[i]) == header[i];
    if (same) return true;
  }
  return false;
}

const char* CsvHeadersUnderstood() {
  return "question,option1,option2,option3,answer; Вопрос,Вариант 1,Вариант 2,Вариант 3,Ответ";
}

}  // namespace quizfile
