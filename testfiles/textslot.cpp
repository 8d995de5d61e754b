/*
 * Fills and reads a text field that keeps its length in its first byte.
 */
#include "testfiles/textslot.h"

#include <algorithm>

namespace testfiles {

void TextSlot::Store(std::string_view text) {
  const std::size_t n = std::min(text.size(), kCapacity);
  // 300 bytes of text store 255 here.
  bytes[0] = static_cast<std::uint8_t>(n);
  std::copy_n(text.begin(), n, bytes.begin() + 1);
}

std::string TextSlot::Text() const { return std::string(View()); }

}  // namespace testfiles
