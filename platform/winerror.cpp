#include "platform/winerror.h"

#include <cerrno>
#include <iterator>

namespace platform {
namespace {

using namespace winerrors;

struct Mapping {
  int err;
  WinError win;
};

// EBADF arises here only from a write through a file opened for reading (the layer
// never hands out a released handle), which Windows refuses with access denied.
// EILSEQ is a file system refusing the bytes of a name. ENXIO and ENODEV are a socket or a
// device without its driver under the name, neither of them a file. EAGAIN is also
// EWOULDBLOCK, a lock held through another opening.
constexpr Mapping kTable[] = {
    {ENOENT, kFileNotFound},
    {ENOTDIR, kPathNotFound},
    {ENAMETOOLONG, kPathNotFound},
    {EMFILE, kTooManyOpenFiles},
    {ENFILE, kTooManyOpenFiles},
    {EACCES, kAccessDenied},
    {EPERM, kAccessDenied},
    {EROFS, kAccessDenied},
    {EISDIR, kAccessDenied},
    {EBADF, kAccessDenied},
    {ENXIO, kAccessDenied},
    {ENODEV, kAccessDenied},
    {ETXTBSY, kSharingViolation},
    {EAGAIN, kLockViolation},
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {ENOMEM, kNotEnoughMemory},
    {EEXIST, kFileExists},
    {EINVAL, kInvalidParameter},
    {EILSEQ, kInvalidName},
    {EBUSY, kBusy},
    {EFBIG, kFileTooLarge},
    {EIO, kIoDevice},
    {ELOOP, kCantResolveFilename},
};

}  // namespace

WinError WinErrorFromErrno(int err, bool folderExists) {
  if (err == 0) return kNoError;
  if (err == ENOENT && !folderExists) return kPathNotFound;
  for (const Mapping& m : kTable) {
    if (m.err == err) return m.win;
  }
  return kGenFailure;
}

}  // namespace platform
