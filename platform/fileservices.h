// File services for the record files: the few requests the file layer makes of the
// system, answered over POSIX with errors in the Windows numbering the test files'
// messages are chosen by. Every system call of the file layer goes through here; the
// windows read their About texts through Qt.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A Windows system error number; 0 means success.
using WinError = std::int32_t;
inline constexpr WinError kNoError = 0;

using FileHandle = int;
inline constexpr FileHandle kInvalidHandle = -1;

enum class Access { ReadOnly, ReadWrite };
enum class Disposition {
  OpenExisting,  // the file must exist
  CreateAlways,  // create it, or cut an existing one to length 0
};

struct OpenResult {
  FileHandle handle = kInvalidHandle;
  WinError error = kNoError;
};

struct TransferResult {
  std::uint32_t bytes = 0;  // bytes moved before the call returned
  WinError error = kNoError;
};

// Opens `name` (in the system's file-name encoding, UTF-8 here), shareable with other
// openers for reading and writing, closed on exec.
OpenResult OpenFile(const std::string& name, Access access, Disposition disposition);

// One system read of up to `size` bytes at the current position.
TransferResult ReadFile(FileHandle handle, void* buffer, std::uint32_t size);

// One system write of `size` bytes at the current position.
TransferResult WriteFile(FileHandle handle, const void* buffer, std::uint32_t size);

// Cuts the file to `length` bytes and puts the position there.
WinError TruncateFile(FileHandle handle, std::uint64_t length);

// Releases the handle.
WinError CloseFile(FileHandle handle);

// Whether something exists under `name`.
bool FileExists(const std::string& name);

}  // namespace platform
