// Sealing a process that holds rights its user lacks against what it inherits from
// that user: descriptors, environment, core dumps, being looked into.
#pragma once

#include "platform/fileservices.h"

namespace platform {

// Makes the process undumpable and without core files, closes every descriptor above
// standard error, puts standard error on /dev/null, empties the environment and sets a
// umask that keeps what it creates from others. Standard input and output, the pipe
// pair it is given, stay. Any step refused: its error, and the caller must not go on.
WinError SealProcess();

}  // namespace platform
