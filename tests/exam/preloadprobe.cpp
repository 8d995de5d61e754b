// Loaded with LD_PRELOAD, it leaves a mark in the file its environment names: whether a
// program let the user's preload into it.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void LeaveMark() {
  const char* mark = getenv("QUIZ_PRELOAD_MARK");
  if (mark == nullptr) return;
  const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) close(fd);
}
