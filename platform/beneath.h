// Opening files only beneath a folder already open, never through a link: for a program
// that holds rights its user lacks and is handed names by that user.
#pragma once

#include <optional>
#include <string>

#include "platform/fileservices.h"

namespace platform {

// Opens the folder `path` for reading and for opening beneath it, closed on exec; a
// link in the last place of the path is refused (1921), as is anything but a folder (5).
OpenResult OpenFolder(const std::string& path);

// Opens the regular file `name` beneath the open `folder` for reading, closed on exec,
// never through a symbolic link in any part of the name (1921) nor out of the folder
// by ".." or an absolute name (5); a folder, FIFO or device in its place is refused with 5
// without waiting for it. Where the kernel lacks openat2 the name is walked a part at a
// time with O_NOFOLLOW, which holds the same.
OpenResult OpenBeneath(FileHandle folder, const std::string& name);

// Makes the folder `name` directly in `folder` with exactly `mode`, whatever the umask,
// unless it is there; kNoError when a folder (not a link) has the name afterwards.
WinError MakeFolderBeneath(FileHandle folder, const std::string& name, unsigned int mode);

// Who owns an open file and who may do what with it.
struct FileFacts {
  unsigned int owner = 0;
  unsigned int group = 0;
  unsigned int mode = 0;  // the permission bits, set-group-ID and sticky included
};
std::optional<FileFacts> HandleFacts(FileHandle handle);

// The group the process acts as: a set-group-ID program's own.
unsigned int EffectiveGroup();

}  // namespace platform
