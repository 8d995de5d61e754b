/*
 * Looks at the first bytes of a raw stream to choose how it is served. With a UTF-16 mark the
 * whole input is read and converted in memory; otherwise the looked-at bytes go first and the raw
 * buffer follows block by block. A refusal is only recorded, so callers have to ask for it before
 * they trust what the stream gives.
 */
#include "quizfile/formats/textinput.h"

#include <algorithm>
#include <cstdint>

#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

constexpr std::size_t kLookedAt = 4096;

// The leading byte tells the length and each later byte carries six bits: 0x416 becomes D0 96.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// UTF-16 after its mark as UTF-8, or nothing where a unit is missing or a surrogate
// stands unpaired.
std::optional<std::string> FromUtf16(std::string_view bytes, bool littleEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  auto unit = [&](std::size_t at) -> std::uint32_t {
    const std::uint32_t first = static_cast<unsigned char>(bytes[at]);
    const std::uint32_t second = static_cast<unsigned char>(bytes[at + 1]);
    return littleEndian ? first | (second << 8U) : (first << 8U) | second;
  };
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    std::uint32_t code = unit(at);
    if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (at + 2 >= bytes.size()) return std::nullopt;
      const std::uint32_t low = unit(at + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10U) + (low - 0xDC00);
      at += 2;
    }
    AppendUtf8(out, code);
  }
  return out;
}

// No UTF-8 or Windows-1251 text holds NUL bytes; UTF-16 has one in every character of
// the Latin letters, digits, blanks and punctuation, which even a Russian text has many of.
bool LooksLikeUtf16(std::string_view bytes) {
  const auto nuls = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
  // One NUL in eight bytes is enough: 512 in a full head of 4096.
  return bytes.size() >= 2 && nuls * 8 >= bytes.size();
}

}  // namespace

void TextInput::Buffer::Start(std::string first, std::streambuf* rest) {
  first_ = std::move(first);
  rest_ = rest;
  firstServed_ = false;
  // With no get area set, the next read has to come through underflow, which serves first_.
  setg(nullptr, nullptr, nullptr);
}

TextInput::Buffer::int_type TextInput::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!firstServed_) {
    // Set even when first_ is empty, so that the reading moves on to rest_ and never returns here.
    firstServed_ = true;
    if (!first_.empty()) {
      setg(first_.data(), first_.data(), first_.data() + first_.size());
      return traits_type::to_int_type(*gptr());
    }
  }
  if (rest_ == nullptr) return traits_type::eof();
  const std::streamsize got =
      rest_->sgetn(block_.data(), static_cast<std::streamsize>(block_.size()));
  if (got <= 0) return traits_type::eof();
  setg(block_.data(), block_.data(), block_.data() + got);
  return traits_type::to_int_type(*gptr());
}

TextInput::TextInput(std::istream& raw) : stream_(&buffer_) {
  std::string head(kLookedAt, '\0');
  raw.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(raw.gcount()));
  // Readers see only stream_, so a failure of the raw stream has to be carried over.
  if (raw.bad()) stream_.setstate(std::ios::badbit);
  const bool little = head.starts_with("\xFF\xFE");
  if (little || head.starts_with("\xFE\xFF")) {
    char block[1 << 14];
    // The last, short block makes read fail yet still counts bytes; the read after it counts none
    // and ends the loop.
    while (raw.read(block, sizeof block) || raw.gcount() > 0)
      head.append(block, static_cast<std::size_t>(raw.gcount()));
    if (raw.bad()) stream_.setstate(std::ios::badbit);
    std::optional<std::string> utf8 = FromUtf16(std::string_view(head).substr(2), little);
    if (!utf8) {
      refusal_ = Tr("not valid UTF-16, though it starts with UTF-16's byte-order mark");
      utf8.emplace();
    }
    buffer_.Start(std::move(*utf8), nullptr);
    return;
  }
  if (LooksLikeUtf16(head)) {
    refusal_ = Tr("many NUL bytes: probably UTF-16 without its byte-order mark; save it as UTF-8");
  }
  // Taken from the raw buffer itself, since a head shorter than 4096 bytes has left the raw stream
  // in a failed state. The raw stream must outlive this object.
  buffer_.Start(std::move(head), raw.rdbuf());
}

}  // namespace quizfile
