/*
 * Refuses a name at the first check it fails, with the same code for each.
 */
#include "exam/testname.h"

#include <string>

#include "testfiles/ioerror.h"
#include "testfiles/recordfile.h"
#include "testfiles/testfilepair.h"

namespace exam {

std::int32_t TestNameRefusal(std::string_view name) {
  constexpr std::int32_t kRefused = testfiles::kPathNotFound;
  if (name.empty() || name == ".") return kRefused;
  // The length 2 keeps NUL in the set; a bare literal would end at the slash.
  if (name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return kRefused;
  if (name.find("..") != std::string_view::npos) return kRefused;
  if (testfiles::NameLength(name) > testfiles::TestFilePair::kMaxTestNameLength) return kRefused;
  return 0;
}

}  // namespace exam
