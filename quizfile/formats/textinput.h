// A text file's characters as the readers take them, UTF-8, whichever way an editor
// saved it: UTF-16 with its byte-order mark (either byte order, as Windows Notepad saves
// "Unicode") is turned into UTF-8 on the way in; without a mark, a file of many NUL
// bytes is refused as what it most likely is, UTF-16, rather than read as broken text.
// Anything else passes through as it is, read a block at a time.
#pragma once

#include <array>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>

namespace quizfile {

class TextInput {
 public:
  explicit TextInput(std::istream& raw);

  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // The text as UTF-8 (or as the bytes it was, where it was no UTF-16).
  std::istream& Stream() noexcept { return stream_; }
  // Why the text cannot be read, or nothing.
  const std::optional<std::string>& Refusal() const noexcept { return refusal_; }

 private:
  // Serves a string first (the bytes looked at, or the whole converted text), then the
  // rest of the raw stream.
  class Buffer : public std::streambuf {
   public:
    void Start(std::string first, std::streambuf* rest);

   protected:
    int_type underflow() override;

   private:
    std::string first_;
    std::streambuf* rest_ = nullptr;
    bool firstServed_ = false;
    std::array<char, 1 << 16> block_{};
  };

  Buffer buffer_;
  std::istream stream_;
  std::optional<std::string> refusal_;
};

}  // namespace quizfile
