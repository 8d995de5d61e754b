// How many questions a test holds, for the record of an attempt at it.
#pragma once

#include <cstdint>
#include <string>

namespace runner {

// The questions of the test `testName` that have their keys: the whole records the two
// files have in common, now. Throws IoError.
std::int64_t QuestionsInTest(const std::string& testName);

}  // namespace runner
