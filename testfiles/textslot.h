// A 256-byte text field: one length byte, then that many single-byte characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace testfiles {

struct TextSlot {
  static constexpr std::size_t kCapacity = 255;

  std::array<std::uint8_t, 256> bytes{};

  // Keeps the first 255 bytes of `text`; the bytes after them are left as they were.
  void Store(std::string_view text);

  // Exactly as many bytes as the length byte says, whatever they are.
  std::string Text() const;

  // The same bytes in place, valid while the slot is.
  std::string_view View() const noexcept {
    return {reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]};
  }
};

static_assert(sizeof(TextSlot) == 256);

}  // namespace testfiles
