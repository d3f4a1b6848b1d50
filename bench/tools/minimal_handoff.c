// The least a shell can do for the hand-off round trip that bench/run times: started fresh,
// it writes the bytes that mibo wrote up to its hand-off (captured, linked in whole), reads
// the two replies (the choice and the control file's name), opens the control file A.CTL
// as channel 1, creates the output it names on line 1 as channel 3 and writes the output
// header and the header part in one write, stands the control file after its END line,
// lays out the block on descriptor 100 and the channels on 101 and 103, and execs
// AOVCALC.EXE beside it. Started again with a block, it reads the block, writes the bytes
// that mibo wrote after the hand-back, reads the reply up to its Enter and exits. Each
// cursor-position request waits for its answer, as mibo does. Linked statically, as mibo is.
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "minimal_screen.h"

#ifndef FIRST_BYTES
#error "FIRST_BYTES and SECOND_BYTES name the files of captured bytes"
#endif

INCLUDE_BYTES(firstBytes, FIRST_BYTES)
INCLUDE_BYTES(secondBytes, SECOND_BYTES)

static const char header[] =
    "         *****    Mibo: Methods for Inquiry by Behavioural Observers    *****\r\n"
    "         *****    Variance/Covariance/Trend  ******\r\n"
    "\r\n"
    "                                                            31-12-2026 17:00:00\r\n"
    "\r\n"
    "Control File: A.CTL\r\n";

static int handOn(void) {
  if (!showCaptured(firstBytes, firstBytesEnd) || !readToEnter() || !readToEnter()) return 1;
  int control = open("A.CTL", O_RDONLY | O_CLOEXEC);
  static char text[65536];
  ssize_t size = control >= 0 ? read(control, text, sizeof text) : -1;
  if (size <= 0) return 1;
  char* first = memchr(text, '\n', (size_t)size);
  char* end = memmem(text, (size_t)size, "\nEND", 4);
  if (first == NULL || end == NULL) return 1;
  *first = '\0';
  char* after = memchr(end + 1, '\n', (size_t)(text + size - end - 1));
  if (after == NULL) return 1;
  // The output: the header, then the header part with CR LF line ends.
  static char out[sizeof header + 2 * sizeof text];
  size_t used = sizeof header - 1;
  memcpy(out, header, used);
  for (const char* c = first + 1; c <= end; ++c) {
    if (*c == '\n') out[used++] = '\r';
    out[used++] = *c;
  }
  int output = open(text, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (output < 0 || !writeEvery(output, out, out + used)) return 1;
  if (lseek(control, after + 1 - text, SEEK_SET) < 0) return 1;

  char block[512];
  int length = snprintf(block, sizeof block,
                        "MIBO HANDOFF 1\ncontrolName 5\nA.CTL\ndataName 0\n\noutputName %zu\n%s\n"
                        "reservedSlot 0\n\npackageTitle 0\n\nconsole 15 9 9 24 1\n",
                        strlen(text), text);
  int file = memfd_create("mibo-handoff", MFD_CLOEXEC);
  if (file < 0 || !writeEvery(file, block, block + length) || lseek(file, 0, SEEK_SET) != 0)
    return 1;
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  if (dup2(file, 100) != 100 || dup2(control, 101) != 101 || dup2(output, 103) != 103) return 1;

  char self[4096];
  ssize_t got = readlink("/proc/self/exe", self, sizeof self - 16);
  if (got <= 0) return 1;
  self[got] = '\0';
  char* slash = strrchr(self, '/');
  if (slash == NULL) return 1;
  strcpy(slash + 1, "AOVCALC.EXE");
  char* argv[] = {"AOVCALC.EXE", NULL};
  extern char** environ;
  execve(self, argv, environ);
  return 1;
}

static int handedBack(void) {
  char block[65536];
  while (read(100, block, sizeof block) > 0) {
  }
  close(100);
  if (!showCaptured(secondBytes, secondBytesEnd)) return 1;
  return readToEnter() ? 0 : 1;
}

int main(void) {
  return fcntl(100, F_GETFD) < 0 ? handOn() : handedBack();
}
