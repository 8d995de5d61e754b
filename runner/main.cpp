/*
 * Starts the runner with TForm1 as its window, identified by kIdentity.
 */
#include "shell/runprogram.h"
#include "runner/runneridentity.h"
#include "runner/tform1.h"

int main(int argc, char** argv) {
  return shell::RunProgram<runner::TForm1>(argc, argv, runner::kIdentity);
}
