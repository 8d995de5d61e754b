/*
 * Unwinds to Application::notify by exception, which ends the event loop.
 */
#include "common/shell/exitprogram.h"

#include "common/shell/exitrequest.h"

namespace shell {

void ExitProgram() { throw ExitRequest{}; }

}  // namespace shell
