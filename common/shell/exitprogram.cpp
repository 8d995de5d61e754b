#include "exitprogram.h"

#include "exitrequest.h"

namespace shell {

void ExitProgram() { throw ExitRequest{}; }

}  // namespace shell
