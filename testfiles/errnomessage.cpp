#include "testfiles/errnomessage.h"

#include <cstring>

#include "testfiles/ioerror.h"
#include "platform/winerror.h"

namespace testfiles {
namespace {

bool IsTrailingNoise(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || byte == 0x7F || c == '.';
}

}  // namespace

std::string SystemDescription(int err) {
  std::string text = std::strerror(err);
  while (!text.empty() && IsTrailingNoise(text.back())) text.pop_back();
  return text;
}

std::string ReasonFromErrno(int err) {
  const winerrors::WinError code = platform::WinErrorFromErrno(err);
  // A text file has no record for a write to fall short of, so a full disk is said as
  // the layer says its own.
  if (code == winerrors::kDiskFull) return IoErrorMessage(kDiskFull);
  // A file-size limit is said as the editor says it of a test file.
  if (code == winerrors::kFileTooLarge) return IoErrorMessage(code);
  if (HasOwnMessage(code)) return IoErrorMessage(code);
  return SystemDescription(err);
}

}  // namespace testfiles
