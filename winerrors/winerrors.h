// The Windows system error numbers the programs speak in, named once: the platform reports
// the system's refusals in this numbering, and the file layer chooses its messages by it.
// Only numbers live here, so the platform and the file layer both include it and neither
// sees the other through it.
#pragma once

#include <cstdint>

namespace winerrors {

// A Windows system error number; 0 means success.
using WinError = std::int32_t;

inline constexpr WinError kNoError = 0;
inline constexpr WinError kFileNotFound = 2;
inline constexpr WinError kPathNotFound = 3;  // also a name refused as it stands
inline constexpr WinError kTooManyOpenFiles = 4;
inline constexpr WinError kAccessDenied = 5;
inline constexpr WinError kNotEnoughMemory = 8;
inline constexpr WinError kGenFailure = 31;  // a refusal no other number describes
inline constexpr WinError kSharingViolation = 32;
inline constexpr WinError kLockViolation = 33;
inline constexpr WinError kFileExists = 80;
inline constexpr WinError kInvalidParameter = 87;
inline constexpr WinError kDiskFull = 112;  // the system's; the file layer's short write is 101
inline constexpr WinError kInvalidName = 123;
inline constexpr WinError kBusy = 170;
inline constexpr WinError kFileTooLarge = 223;
inline constexpr WinError kIoDevice = 1117;
inline constexpr WinError kInvalidOwner = 1307;  // a file of another account
inline constexpr WinError kFileCorrupt = 1392;
inline constexpr WinError kCantResolveFilename = 1921;

}  // namespace winerrors
