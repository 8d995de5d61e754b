#include "quizfile/trouble.h"

#include <cerrno>
#include <cstring>

namespace quizfile {

// The text files are opened by the standard library, not the file layer; the few
// refusals a user meets get the programs' words, the rest the system's.
std::string ReasonFromErrno(int err) {
  switch (err) {
    case ENOENT: return common::IoErrorMessage(common::kFileNotFound);
    case ENOTDIR: return common::IoErrorMessage(common::kInvalidFilename);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return common::IoErrorMessage(common::kAccessDenied);
    case ENOSPC: return common::IoErrorMessage(common::kDiskFull);
    default: return std::strerror(err);
  }
}

}  // namespace quizfile
