// Starts one program's main window as its main routine does, stops as soon as the window
// is on screen, and prints how long that took and the process's peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QTimer>
#include <QWindow>

#include "shell/runprogram.h"
#include "editor/editoridentity.h"
#include "editor/tform1.h"
#include "runner/runneridentity.h"
#include "runner/tform1.h"

namespace {

[[noreturn]] void ReportAndQuit(std::chrono::steady_clock::time_point started) {
  const auto elapsed = std::chrono::steady_clock::now() - started;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.1f ms %ld KiB\n", std::chrono::duration<double, std::milli>(elapsed).count(),
              usage.ru_maxrss);
  std::fflush(stdout);
  std::_Exit(0);
}

template <class TForm>
int ShowAndMeasure(int argc, char** argv, const shell::ProgramIdentity& identity,
                   std::chrono::steady_clock::time_point started) {
  shell::Application application(argc, argv);
  shell::PrepareApplication(application, identity);
  TForm form;
  form.show();
  // The first turn of the loop after showing paints the window: that is start-up done, and
  // the process ends there, so that neither the clock nor an instruction count sees teardown.
  QTimer::singleShot(0, &application, [started] { ReportAndQuit(started); });
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  if (argc == 2 && std::strcmp(argv[1], "Quizsmith") == 0) {
    return ShowAndMeasure<editor::TForm1>(argc, argv, editor::kIdentity, started);
  }
  if (argc == 2 && std::strcmp(argv[1], "Test") == 0) {
    return ShowAndMeasure<runner::TForm1>(argc, argv, runner::kIdentity, started);
  }
  std::fprintf(stderr, "usage: startup_bench Quizsmith|Test\n");
  return 2;
}
