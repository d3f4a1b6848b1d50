// Starts one package program as mibo hands over to it: the block on descriptor 100 and each
// channel n open on descriptor 100 + n, then exec. Run it on a terminal (pty_drive); the
// program hands back by starting the `mibo` it finds on PATH, which bench/run-package makes
// a program that ends at once.
//
//   package_start [-s SLOT=VALUE]... [-r N=PATH[@OFFSET]]... [-w N=PATH]... -- PROGRAM
//
// SLOT is controlName, dataName, outputName or packageTitle. -r opens channel N for reading,
// standing at byte OFFSET; -w opens it for writing, emptied. The block's console line puts
// the cursor at row 1, column 1 in light grey on black.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

enum { blockFd = 100, slotCount = 5 };

static const char* const slotNames[slotCount] = {"controlName", "dataName", "outputName",
                                                 "reservedSlot", "packageTitle"};

static int fail(const char* what) {
  fprintf(stderr, "package_start: %s: %s\n", what, strerror(errno));
  return 2;
}

static int placeChannel(const char* assignment, int writing) {
  char* end = NULL;
  long number = strtol(assignment, &end, 10);
  if (end == assignment || *end != '=' || number < 1 || number > 21) {
    fprintf(stderr, "package_start: bad channel %s\n", assignment);
    return -1;
  }
  char path[4096];
  snprintf(path, sizeof path, "%s", end + 1);
  long offset = 0;
  char* at = strrchr(path, '@');
  if (!writing && at != NULL) {
    *at = '\0';
    offset = strtol(at + 1, NULL, 10);
  }
  int fd = writing ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : open(path, O_RDONLY);
  if (fd < 0 || lseek(fd, offset, SEEK_SET) < 0) return -1;
  if (dup2(fd, blockFd + (int)number) < 0) return -1;
  close(fd);
  return 0;
}

int main(int argc, char** argv) {
  const char* values[slotCount] = {"", "", "", "", ""};
  int option;
  while ((option = getopt(argc, argv, "s:r:w:")) != -1) {
    if (option == 's') {
      const char* equals = strchr(optarg, '=');
      int found = 0;
      for (int i = 0; equals != NULL && i < slotCount; ++i) {
        if (strncmp(optarg, slotNames[i], (size_t)(equals - optarg)) == 0 &&
            strlen(slotNames[i]) == (size_t)(equals - optarg)) {
          values[i] = equals + 1;
          found = 1;
        }
      }
      if (!found) {
        fprintf(stderr, "package_start: bad slot %s\n", optarg);
        return 2;
      }
    } else if (option == 'r' || option == 'w') {
      if (placeChannel(optarg, option == 'w') != 0) return fail(optarg);
    } else {
      return 2;
    }
  }
  if (optind >= argc || argv[optind][0] != '/') {
    fprintf(stderr,
            "usage: package_start [-s SLOT=VALUE] [-r N=PATH[@OFFSET]] [-w N=PATH] "
            "-- /ABSOLUTE/PROGRAM\n");
    return 2;
  }
  int block = memfd_create("mibo-handoff", 0);
  if (block < 0) return fail("memfd_create");
  FILE* text = fdopen(dup(block), "w");
  if (text == NULL) return fail("fdopen");
  fprintf(text, "MIBO HANDOFF 1\n");
  for (int i = 0; i < slotCount; ++i) {
    fprintf(text, "%s %zu\n%s\n", slotNames[i], strlen(values[i]), values[i]);
  }
  fprintf(text, "console 7 0 0 1 1\n");
  if (fclose(text) != 0 || lseek(block, 0, SEEK_SET) != 0) return fail("the block");
  if (dup2(block, blockFd) < 0) return fail("descriptor 100");
  close(block);
  execv(argv[optind], argv + optind);
  return fail(argv[optind]);
}
