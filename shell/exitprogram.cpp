/*
 * Throws the request that Application::Report() turns into exit code 0.
 */
#include "shell/exitprogram.h"

#include "shell/exitrequest.h"

namespace shell {

void ExitProgram() { throw ExitRequest{}; }

}  // namespace shell
