// The file layer's failure an operation raised, as one value a test compares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "testfiles/ioerror.h"

namespace support {

// A code and its message; nothing where no failure was raised.
using Failure = std::optional<std::pair<std::int32_t, std::string>>;

inline Failure Expected(std::int32_t code, const std::string& message) {
  return std::make_pair(code, message);
}

// The code and message `op` raised, or nothing when it raised nothing.
template <typename Operation>
Failure Raised(Operation op) {
  try {
    op();
  } catch (const testfiles::IoError& e) {
    return std::make_pair(e.Code(), e.Message());
  }
  return std::nullopt;
}

}  // namespace support
