#include "common/cp1251.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace common {
namespace {

constexpr char kUtf8Name[] = "UTF-8";
constexpr char kCp1251Name[] = "WINDOWS-1251";
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor for the length of one call.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("no conversion from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of `in` as the code pages allow, appending to `out`; returns the
  // errno that stopped it (0 when all of `in` was taken) and leaves `in` at that point.
  int Convert(std::string_view& in, std::string& out) {
    char buffer[256];
    for (;;) {
      char* inPtr = const_cast<char*>(in.data());
      std::size_t inLeft = in.size();
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t done = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      const int err = done == static_cast<std::size_t>(-1) ? errno : 0;
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      in.remove_prefix(in.size() - inLeft);
      if (err != E2BIG) return err;
    }
  }

 private:
  iconv_t cd_;
};

unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Bytes of the well-formed UTF-8 sequence that starts `s`, or 0 when it is not one, so
// that a character the code page lacks is told apart from broken input.
std::size_t WellFormedSequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const unsigned char lead = Byte(s, 0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  if (Byte(s, 1) < low || Byte(s, 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (Byte(s, i) < 0x80 || Byte(s, i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

// What the code page lacks becomes '?', one per character; a broken byte likewise.
std::string Cp1251FromUtf8(std::string_view utf8) {
  Converter converter(kCp1251Name, kUtf8Name);
  std::string out;
  out.reserve(utf8.size());
  while (converter.Convert(utf8, out) != 0 && !utf8.empty()) {
    const std::size_t length = WellFormedSequenceLength(utf8);
    out.push_back('?');
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
  return out;
}

std::string Utf8FromCp1251(std::string_view bytes) {
  Converter converter(kUtf8Name, kCp1251Name);
  std::string out;
  out.reserve(bytes.size() * 2);
  while (converter.Convert(bytes, out) != 0 && !bytes.empty()) {
    out.append(kReplacementUtf8);
    bytes.remove_prefix(1);
  }
  return out;
}

}  // namespace common
