// The application object a GUI test executable runs its tests in.
#pragma once

namespace shell {
class Application;
}

namespace support {

// The one application of the running test executable.
shell::Application& TestApplication();

// Runs every test inside one headless application; the executable's main() calls it.
int RunGuiTests(int argc, char** argv);

}  // namespace support
