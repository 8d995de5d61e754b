// The application object a GUI test executable runs its tests in, and its event loop.
#pragma once

#include <functional>

namespace shell {
class Application;
}

namespace support {

// The one application of the running test executable.
shell::Application& TestApplication();

// Runs the program's event loop as its main routine does, with `start` as its first
// event; returns the loop's exit code.
int RunLoop(std::function<void()> start);

// Runs every test inside one headless application; the executable's main() calls it.
int RunGuiTests(int argc, char** argv);

}  // namespace support
