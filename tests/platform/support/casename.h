// Readable names for table cases, so that a test list shows what each case is.
#pragma once

#include <cctype>
#include <ostream>
#include <string>

namespace testsupport {

// `what` with everything but letters and digits turned into '_'.
inline void PrintCaseName(const std::string& what, std::ostream* os) {
  for (char c : what) {
    const auto u = static_cast<unsigned char>(c);
    *os << (u < 0x80 && std::isalnum(u) ? c : '_');
  }
}

}  // namespace testsupport
