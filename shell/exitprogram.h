// The Exit command: ends the program at once, without the main window's close handler.
#pragma once

namespace shell {

// Never returns: unwinds the calling handler to the application's dispatch, which ends
// the event loop.
[[noreturn]] void ExitProgram();

}  // namespace shell
