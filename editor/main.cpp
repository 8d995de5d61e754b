/*
 * Runs the shared program start-up with the editor's window and identity.
 */
#include "shell/runprogram.h"
#include "editor/editoridentity.h"
#include "editor/tform1.h"

int main(int argc, char** argv) {
  return shell::RunProgram<editor::TForm1>(argc, argv, editor::kIdentity);
}
