// One way to name the cases of a table, so a test list shows what each case is: each
// case type says what it is in a PrintTo (which failure messages show too), and every
// table is instantiated with support::CaseName(), which makes that the test's name.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace support {

// `text` with everything but ASCII letters and digits turned into '_': gtest takes only
// letters, digits and underscores in a name.
inline std::string NameSafe(std::string_view text) {
  std::string name;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    name += (byte < 0x80 && std::isalnum(byte)) ? c : '_';
  }
  return name;
}

// The name of a table's case: what its PrintTo says where that is a name already;
// anything else made name-safe and led by the case's number, so names stay unique.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    const std::string what = ::testing::PrintToString(info.param);
    const std::string name = NameSafe(what);
    if (!name.empty() && name == what) return name;
    return std::to_string(info.index) + "_" + name;
  }
};

}  // namespace support
