/*
 * Encoded turns a frame into pipe bytes; FrameReader gathers bytes in one buffer and cuts frames
 * off its front. Feed and Take both go through Check, which judges only the header at the front,
 * so a bad length behind a good frame is noticed once that frame has been taken and Check runs
 * again.
 */
#include "exam/frame.h"

#include <stdexcept>

namespace exam {
namespace {

std::size_t PayloadLength(std::string_view header) {
  // Without the unsigned casts a byte of 0x80 or more could sign-extend; bytes 2C 01 give 0x2C |
  // 0x01 << 8 = 300.
  return static_cast<std::size_t>(static_cast<unsigned char>(header[1])) |
         static_cast<std::size_t>(static_cast<unsigned char>(header[2])) << 8;
}

}  // namespace

std::string Encoded(const Frame& frame) {
  if (frame.payload.size() > kMaxPayload) throw std::length_error("exam frame too long");
  std::string bytes;
  bytes.reserve(kHeaderSize + frame.payload.size());
  bytes.push_back(frame.type);
  bytes.push_back(static_cast<char>(frame.payload.size() & 0xff));
  bytes.push_back(static_cast<char>(frame.payload.size() >> 8));
  return bytes + frame.payload;
}

FrameReader::State FrameReader::Feed(std::string_view bytes) {
  if (broken_) return State::Broken;
  buffer_.append(bytes);
  return Check();
}

FrameReader::State FrameReader::Check() {
  if (broken_) return State::Broken;
  if (buffer_.size() < kHeaderSize) return State::NeedMore;
  const std::size_t length = PayloadLength(buffer_);
  if (length > kMaxPayload) {
    broken_ = true;
    buffer_.clear();
    return State::Broken;
  }
  return buffer_.size() >= kHeaderSize + length ? State::Ready : State::NeedMore;
}

std::optional<Frame> FrameReader::Take() {
  if (Check() != State::Ready) return std::nullopt;
  const std::size_t length = PayloadLength(buffer_);
  Frame frame{buffer_[0], buffer_.substr(kHeaderSize, length)};
  buffer_.erase(0, kHeaderSize + length);
  return frame;
}

}  // namespace exam
