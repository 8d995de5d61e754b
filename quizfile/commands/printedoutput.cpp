#include "quizfile/commands/printedoutput.h"

#include <cerrno>
#include <ios>

#include "quizfile/messages/messages.h"
#include "quizfile/messages/trouble.h"

namespace quizfile {

// The stream throws at the failed write itself, before anything else can set errno, and
// nothing more is printed after what was lost.
int PrintingTo(std::ostream& out, const std::function<int()>& run) {
  const std::ios::iostate exceptions = out.exceptions();
  out.exceptions(std::ios::badbit);
  try {
    errno = 0;
    const int status = run();
    out.flush();
    out.exceptions(exceptions);
    return status;
  } catch (const std::ios_base::failure&) {
    const int failed = errno;
    out.exceptions(exceptions);
    throw Trouble(Tr("standard output"),
                  failed != 0 ? ReasonFromErrno(failed) : Tr("could not be written"));
  }
}

}  // namespace quizfile
