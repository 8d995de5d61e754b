#include "quizfile/messages/trouble.h"

#include <cerrno>
#include <cstring>

namespace quizfile {

// The text files are opened by the standard library, not the file layer; the few
// refusals a user meets get the programs' words, the rest the system's.
std::string ReasonFromErrno(int err) {
  switch (err) {
    case ENOENT: return testfiles::IoErrorMessage(testfiles::kFileNotFound);
    case ENOTDIR: return testfiles::IoErrorMessage(testfiles::kPathNotFound);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return testfiles::IoErrorMessage(testfiles::kAccessDenied);
    case ENOSPC: return testfiles::IoErrorMessage(testfiles::kDiskFull);
    default: return std::strerror(err);
  }
}

}  // namespace quizfile
