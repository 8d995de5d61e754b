#include "quizfile/messages.h"

#include <clocale>
#include <filesystem>
#include <system_error>

#ifndef QUIZFILE_LOCALEDIR
#define QUIZFILE_LOCALEDIR "/usr/share/locale"
#endif

namespace quizfile {

namespace {

// The build tree keeps the catalogue in build/locale beside build/bin, so that a binary
// run where it was built speaks the language its tests expect; installed, there is no
// such folder beside bin/ and the system's locale folder holds it.
std::string CatalogueFolder() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = binary.parent_path().parent_path() / "locale";
    if (std::filesystem::exists(beside / "ru" / "LC_MESSAGES" / "quizfile.mo", error)) return beside;
  }
  return QUIZFILE_LOCALEDIR;
}

}  // namespace

void InitMessages() {
  std::setlocale(LC_ALL, "");
  ::bindtextdomain("quizfile", CatalogueFolder().c_str());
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
