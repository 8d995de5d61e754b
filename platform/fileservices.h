// File services for the record files: the few requests the file layer makes of the
// system, answered over POSIX with errors in the Windows numbering the test files'
// messages are chosen by. Every system call of the file layer goes through here; the
// windows read their About texts through Qt.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "winerrors/winerrors.h"

namespace platform {

using winerrors::kNoError;
using winerrors::WinError;

using FileHandle = int;
inline constexpr FileHandle kInvalidHandle = -1;

enum class Access { ReadOnly, ReadWrite };
enum class Disposition {
  OpenExisting,  // the file must exist
  OpenAlways,    // open it, or create it when missing; what it holds is kept
  CreateNew,     // create it; refused when anything, even a link, has the name
};

struct OpenResult {
  FileHandle handle = kInvalidHandle;
  WinError error = kNoError;
  bool created = false;  // this call made the file
};

struct TransferResult {
  std::uint32_t bytes = 0;  // bytes moved before the call returned
  WinError error = kNoError;
};

// Opens `name` (in the system's file-name encoding, UTF-8 here), shareable with other
// openers for reading and writing, closed on exec. Only a regular file is opened: a
// folder, FIFO, socket or device is refused with 5, and the call never waits for one.
// For writing, a symbolic link in place of the file is refused with 5 too (dangling or
// not), so is an existing file of another user in a world-writable sticky folder, and a
// file-size limit makes later writes fail with 223 instead of ending the
// process.
OpenResult OpenFile(const std::string& name, Access access, Disposition disposition);

// Opens `name` for appending only, creating it (rw-r-----, less the umask; its group is
// the folder's where the folder is setgid) when missing, closed on exec; a file of its
// own that others may read is made rw-r----- too. Only a regular file of this account's
// own with no other name is opened: a symbolic link in its place, or a file with more
// than one link, is refused with 1921 (in a sticky folder too), another kind of file with
// 5, a file of another account with 1307; the call never waits for a FIFO or a device.
OpenResult OpenForAppend(const std::string& name);

// Takes an exclusive advisory lock on the file for as long as this handle is open,
// waiting up to `limit` while another opening, in this process or another, holds one;
// still held then: 33.
WinError LockFileWaiting(FileHandle handle, std::chrono::milliseconds limit);

// Puts what was written through the handle, and the file's length, on the disk.
WinError FlushFile(FileHandle handle);

// Whether `name` itself (a link not followed) is the file open through `handle`.
bool NamesFile(const std::string& name, FileHandle handle);

// Whether opening `name` now (a link followed) would open the file open through `handle`.
bool LeadsToFile(const std::string& name, FileHandle handle);

// Puts the folder holding `name` on the disk: the names it holds, new ones and renamed
// ones. Returns 0 where the file system keeps names without being asked, and where the
// folder may not be read.
WinError FlushFolderOf(const std::string& name);

// What the system says of a file itself (a link not followed), or of an open file.
struct NameState {
  bool exists = false;
  bool regular = false;  // a regular file, not a link, folder or device
  std::uint64_t identity = 0;
  std::uint32_t owner = 0;  // the owning account's number
  std::uint64_t links = 0;  // the names the file has
};
NameState FactsOf(const std::string& name);
NameState FactsOfHandle(FileHandle handle);

// The number of the account this process acts as.
std::uint32_t CurrentUser();

// What identifies the file `name` itself (a link not followed) in its folder, 0 when
// nothing has the name; and the same for an open file.
std::uint64_t FileIdentity(const std::string& name);
std::uint64_t HandleIdentity(FileHandle handle);

// The names in `folder` ("" or "." for the current folder), without "." and "..";
// empty when it cannot be read.
std::vector<std::string> NamesInFolder(const std::string& folder);

// Removes the name `name` from its folder; a link is removed, never what it points to.
WinError DeleteFile(const std::string& name);

// One system read of up to `size` bytes at the current position.
TransferResult ReadFile(FileHandle handle, void* buffer, std::uint32_t size);

// One system write of `size` bytes at the current position.
TransferResult WriteFile(FileHandle handle, const void* buffer, std::uint32_t size);

struct LengthResult {
  std::uint64_t length = 0;
  WinError error = kNoError;
};

// The file's length in bytes, now.
LengthResult FileLength(FileHandle handle);

// Cuts the file to `length` bytes and puts the position there.
WinError TruncateFile(FileHandle handle, std::uint64_t length);

// Puts the position at `offset` bytes from the start.
WinError SeekFile(FileHandle handle, std::uint64_t offset);

// Releases the handle.
WinError CloseFile(FileHandle handle);

// Whether something exists under `name`.
bool FileExists(const std::string& name);

// Whether `name` is a folder, or a link to one.
bool IsFolder(const std::string& name);

// Whether anything has the name, a symbolic link (even a dangling one) included.
bool NameTaken(const std::string& name);

// Renames `from` to `to`, refused when `to` is taken.
WinError RenameNoReplace(const std::string& from, const std::string& to);

// Swaps the two names in one step: each then names what the other named.
WinError ExchangeNames(const std::string& first, const std::string& second);

}  // namespace platform
