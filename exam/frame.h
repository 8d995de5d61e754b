// The exam helper's pipe protocol, its framing: a type byte, a payload length of two
// bytes (little-endian), then the payload. Both sides read with FrameReader, which takes
// bytes as they come and trusts none of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exam {

// The longest payload either side sends: more than a question's four texts with their
// lengths and than the longest test name in UTF-8.
inline constexpr std::size_t kMaxPayload = 2048;
inline constexpr std::size_t kHeaderSize = 3;

struct Frame {
  char type = 0;
  std::string payload;

  bool operator==(const Frame&) const = default;
};

// The bytes of `frame` on the pipe; a payload over kMaxPayload is a programming error
// (std::length_error).
std::string Encoded(const Frame& frame);

class FrameReader {
 public:
  enum class State { NeedMore, Ready, Broken };

  // Takes the bytes that came; returns whether a whole frame is ready (take it with
  // Take before feeding more), more are needed, or the stream is broken (a length over
  // kMaxPayload), after which nothing more is read.
  State Feed(std::string_view bytes);
  // The frame that is ready, and the bytes after it kept for the next; nothing when none.
  std::optional<Frame> Take();
  // Bytes received and not yet part of a frame taken.
  std::size_t Pending() const noexcept { return buffer_.size(); }
  bool Broken() const noexcept { return broken_; }

 private:
  State Check();

  std::string buffer_;
  bool broken_ = false;
};

}  // namespace exam
