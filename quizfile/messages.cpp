#include "quizfile/messages.h"

#include <clocale>
#include <cstdlib>

#ifndef QUIZFILE_LOCALEDIR
#define QUIZFILE_LOCALEDIR "/usr/share/locale"
#endif

namespace quizfile {

// The catalogue beside the binary in the build tree wins, so that tests see it too.
void InitMessages() {
  std::setlocale(LC_ALL, "");
  const char* folder = std::getenv("QUIZFILE_LOCALEDIR");
  ::bindtextdomain("quizfile", folder != nullptr ? folder : QUIZFILE_LOCALEDIR);
  ::bind_textdomain_codeset("quizfile", "UTF-8");
  ::textdomain("quizfile");
}

std::string Format(const char* pattern, std::initializer_list<std::string> arguments) {
  std::string out;
  std::string_view rest = pattern;
  auto next = arguments.begin();
  for (;;) {
    const std::size_t at = rest.find("{}");
    if (at == std::string_view::npos || next == arguments.end()) break;
    out.append(rest.substr(0, at));
    out.append(*next++);
    rest.remove_prefix(at + 2);
  }
  out.append(rest);
  return out;
}

}  // namespace quizfile
