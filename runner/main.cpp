#include "runprogram.h"
#include "tform1.h"

int main(int argc, char** argv) {
  return shell::RunProgram<runner::TForm1>(argc, argv, "quizsmith-test");
}
