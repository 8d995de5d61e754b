#include "quizfile/messages/messages.h"

#include <clocale>
#include <filesystem>
#include <system_error>

#ifndef QUIZFILE_LOCALEDIR
#define QUIZFILE_LOCALEDIR "share/locale"  // below the installation's prefix
#endif

namespace quizfile {

namespace {

// Found from the binary's own place, so that a package moved to another prefix still
// finds it: installed, bin/../share/locale; in the build tree, build/bin/../locale, so a
// binary run where it was built speaks the language its tests expect.
std::string CatalogueFolder() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "/usr/" QUIZFILE_LOCALEDIR;
  const std::filesystem::path prefix = binary.parent_path().parent_path();
  const std::filesystem::path buildTree = prefix / "locale";
  if (std::filesystem::exists(buildTree / "ru" / "LC_MESSAGES" / "quizfile.mo", error))
    return buildTree;
  return prefix / QUIZFILE_LOCALEDIR;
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

std::string NumberList(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += i + 1 == numbers.size() ? Tr(" and ") : ", ";
    out += std::to_string(numbers[i]);
  }
  return out;
}

std::string CommaList(const std::vector<std::size_t>& numbers) {
  std::string out;
  for (std::size_t number : numbers) out += (out.empty() ? "" : ", ") + std::to_string(number);
  return out;
}

std::string PartName(int part) {
  if (part == 0) return Tr("the question");
  return Format(Tr("option {}"), {std::to_string(part)});
}

}  // namespace quizfile
