#include "quizfile/trouble.h"

#include <cerrno>
#include <cstring>

namespace quizfile {

// The text files are opened by the standard library, not the file layer; the few
// refusals a user meets get the programs' words, the rest the system's.
std::string ReasonFromErrno(int err) {
  switch (err) {
    case ENOENT: return quiz::IoErrorMessage(quiz::kFileNotFound);
    case ENOTDIR: return quiz::IoErrorMessage(quiz::kInvalidFilename);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return quiz::IoErrorMessage(quiz::kAccessDenied);
    case ENOSPC: return quiz::IoErrorMessage(quiz::kDiskFull);
    default: return std::strerror(err);
  }
}

}  // namespace quizfile
