// What a test name handed to the exam helper may be: one name in an exam folder, never
// a path.
#pragma once

#include <cstdint>
#include <string_view>

namespace exam {

// 0 when `name` may name an exam test; otherwise the file error it is refused with (3,
// as a name the file layer refuses): empty, with "/" or NUL, "." or a name with "..",
// longer than a test name may be, its key file's name included.
std::int32_t TestNameRefusal(std::string_view name);

}  // namespace exam
