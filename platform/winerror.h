// The one mapping from POSIX errno values to Windows system error numbers.
#pragma once

#include "platform/fileservices.h"

namespace platform {

// Windows number for `err`. ENOENT is ambiguous on POSIX: the caller says whether the
// file's folder exists (missing file 2) or not (missing folder 3).
WinError WinErrorFromErrno(int err, bool folderExists = true);

}  // namespace platform
