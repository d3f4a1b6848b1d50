// Times one program on a fresh pseudo-terminal: from the fork that execs it to its exit,
// with keys typed ahead before it starts and every byte it writes read as it comes. A
// cursor-position request (ESC [ 6 n) is answered at once, as a terminal would.
//
//   pty_drive [-r ROWS] [-c COLUMNS] [-w TEXT] [-k KEYS]... [-o CAPTURE] -- PROGRAM [ARG...]
//
// Prints one line: the seconds from fork to exit, and the bytes the program wrote. KEYS may
// hold \r, \n and \e escapes. A -w before a -k types those keys only once the program has
// written TEXT since the keys before them, for a program that throws away keys typed before
// it is ready, or one that hands the terminal on to another program and is started again.
// Several -k are typed in turn. CAPTURE receives every byte written.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static double seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static size_t unescape(const char* text, char* out) {
  size_t n = 0;
  for (; *text != '\0'; ++text) {
    if (text[0] == '\\' && text[1] != '\0') {
      ++text;
      out[n++] = *text == 'r' ? '\r' : *text == 'n' ? '\n' : *text == 'e' ? '\x1b' : *text;
    } else {
      out[n++] = *text;
    }
  }
  return n;
}

static void writeAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t done = write(fd, bytes, count);
    if (done < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += done;
    count -= (size_t)done;
  }
}

int main(int argc, char** argv) {
  struct winsize size = {.ws_row = 25, .ws_col = 80};
  // Each step: keys typed once its text has been written (at once without one).
  enum { mostSteps = 16 };
  const char* stepKeys[mostSteps];
  const char* stepWait[mostSteps];
  int steps = 0;
  const char* capturePath = NULL;
  const char* waitText = NULL;
  int option;
  while ((option = getopt(argc, argv, "r:c:k:o:w:")) != -1) {
    switch (option) {
      case 'r':
        size.ws_row = (unsigned short)atoi(optarg);
        break;
      case 'c':
        size.ws_col = (unsigned short)atoi(optarg);
        break;
      case 'k':
        if (steps == mostSteps) return 2;
        stepKeys[steps] = optarg;
        stepWait[steps++] = waitText;
        waitText = NULL;
        break;
      case 'o':
        capturePath = optarg;
        break;
      case 'w':
        waitText = optarg;
        break;
      default:
        return 2;
    }
  }
  if (optind >= argc) {
    fprintf(
        stderr,
        "usage: pty_drive [-r ROWS] [-c COLUMNS] [-k KEYS] [-w TEXT] [-o FILE] -- PROGRAM...\n");
    return 2;
  }
  FILE* capture = capturePath != NULL ? fopen(capturePath, "wb") : NULL;

  int master, slave;
  if (openpty(&master, &slave, NULL, NULL, &size) != 0) {
    perror("openpty");
    return 2;
  }
  // Keys typed ahead arrive raw, as they do after a program that left the terminal raw.
  struct termios mode;
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  static char typed[mostSteps][4096];
  size_t typedLength[mostSteps];
  for (int i = 0; i < steps; ++i) typedLength[i] = unescape(stepKeys[i], typed[i]);
  int step = 0;  // the next step to type

  double start = seconds();
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    execvp(argv[optind], argv + optind);
    _exit(127);
  }
  while (step < steps && stepWait[step] == NULL) {
    writeAll(master, typed[step], typedLength[step]);
    ++step;
  }
  close(slave);
  // What was written so far, kept only while waiting for the text.
  static char seen[1 << 20];
  size_t seenLength = 0;

  static const char request[] = "\x1b[6n";
  static const char report[] = "\x1b[1;1R";
  char tail[4] = {0};  // the last bytes read, for a request split across reads
  size_t bytes = 0;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO: the program and its children closed the terminal
    if (capture != NULL) fwrite(buffer, 1, (size_t)got, capture);
    bytes += (size_t)got;
    char joined[sizeof tail + sizeof buffer];
    memcpy(joined, tail, sizeof tail);
    memcpy(joined + sizeof tail, buffer, (size_t)got);
    size_t span = sizeof tail + (size_t)got;
    for (size_t i = 0; i + 4 <= span; ++i) {
      if (memcmp(joined + i, request, 4) == 0 && i + 4 > sizeof tail) {
        writeAll(master, report, sizeof report - 1);
      }
    }
    memcpy(tail, joined + span - sizeof tail, sizeof tail);
    if (step < steps) {
      size_t keep = (size_t)got < sizeof seen - seenLength ? (size_t)got : sizeof seen - seenLength;
      memcpy(seen + seenLength, buffer, keep);
      seenLength += keep;
      const char* wanted = stepWait[step];
      if (memmem(seen, seenLength, wanted, strlen(wanted)) != NULL) {
        seenLength = 0;
        do {
          writeAll(master, typed[step], typedLength[step]);
          ++step;
        } while (step < steps && stepWait[step] == NULL);
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  double elapsed = seconds() - start;
  if (capture != NULL) fclose(capture);
  close(master);
  printf("%.6f %zu\n", elapsed, bytes);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "pty_drive: %s ended with status %d\n", argv[optind], status);
    return 1;
  }
  return 0;
}
