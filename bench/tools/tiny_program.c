// The least a package program can do with a hand-off: read the block on descriptor 100 to
// its end, write one line into the output (channel 3, descriptor 103) when it is open, and
// hand back to the program named "mibo" beside it, with a block whose output name is empty
// (nothing to review) on descriptor 100. Started by mibo as AOVCALC.EXE, or by the minimal
// shell of bench/run under that name.
//
//   tiny_program OUTPUT SHELL   hands back at once to SHELL (an absolute path) with OUTPUT
//                               as the output to review, as an analysis program does
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "minimal_screen.h"

extern char** environ;

// Starts `shell` with a block on descriptor 100 that names `output` for review.
static int handBack(const char* output, const char* shell) {
  char block[8192];
  const int length = snprintf(block, sizeof block,
                              "MIBO HANDOFF 1\ncontrolName 5\nA.CTL\ndataName 0\n\n"
                              "outputName %zu\n%s\nreservedSlot 0\n\npackageTitle 0\n\n"
                              "console 15 9 9 24 1\n",
                              strlen(output), output);
  if (length <= 0 || (size_t)length >= sizeof block) return 1;
  int file = memfd_create("mibo-handoff", MFD_CLOEXEC);
  if (file < 0 || !writeEvery(file, block, block + length) || lseek(file, 0, SEEK_SET) != 0 ||
      dup2(file, 100) != 100)
    return 1;
  close(file);
  close_range(3, 99, CLOSE_RANGE_CLOEXEC);
  close_range(101, ~0U, CLOSE_RANGE_CLOEXEC);
  char* argv[] = {"mibo", NULL};
  execve(shell, argv, environ);
  return 1;
}

int main(int argc, char** argv) {
  if (argc == 3) return handBack(argv[1], argv[2]);
  char block[65536];
  while (read(100, block, sizeof block) > 0) {
  }
  close(100);
  static const char line[] = "tiny\r\n";
  if (fcntl(103, F_GETFD) >= 0 && !writeEvery(103, line, line + sizeof line - 1)) return 1;

  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 8);
  if (length <= 0) return 1;
  self[length] = '\0';
  char* slash = strrchr(self, '/');
  if (slash == NULL) return 1;
  strcpy(slash + 1, "mibo");
  return handBack("", self);
}
