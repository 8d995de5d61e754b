// The main routine both programs share: start-up, the event loop and shutdown.
#pragma once

#include "common/shell/application.h"

namespace shell {

// Sets up what every window of the program shares: title, icon, version, desktop entry.
void PrepareApplication(Application& application, const char* desktopFileName);

// Creates the main window, shows it, runs the event loop and shuts down; always 0.
template <class TForm>
int RunProgram(int argc, char** argv, const char* desktopFileName) {
  Application application(argc, argv);
  PrepareApplication(application, desktopFileName);
  {
    TForm form;
    form.show();
    application.exec();
    // Leaving this scope destroys the window without a close event, so its close
    // handler runs only when the user closed it.
  }
  return 0;
}

}  // namespace shell
