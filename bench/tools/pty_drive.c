// Times one program on a fresh pseudo-terminal: from the fork that execs it to its exit,
// with keys typed ahead before it starts and every byte it writes read as it comes. A
// cursor-position request (ESC [ 6 n) is answered at once, as a terminal would.
//
//   pty_drive [-r ROWS] [-c COLUMNS] [[-w TEXT] [-n COUNT] -k KEYS]... [-o CAPTURE]
//             -- PROGRAM [ARG...]
//
// Prints one line: the seconds from fork to exit, and the bytes the program wrote. KEYS may
// hold \r, \n and \e escapes. Several -k are typed in turn. A -w before a -k types those
// keys only once the program has written TEXT since the keys before them, for a program
// that throws away keys typed before it is ready; a -n types them COUNT times (a key for
// each page of a long display). Keys go in as the terminal takes them, while its output is
// read, so that any number can be typed ahead. CAPTURE receives every byte written.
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
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    bytes += done;
    count -= (size_t)done;
  }
}

// One run of keys: typed `repeat` times once `wait` (if any) has been written.
struct Step {
  char keys[4096];
  size_t length;
  const char* wait;
  long repeat;
};

int main(int argc, char** argv) {
  struct winsize size = {.ws_row = 25, .ws_col = 80};
  enum { mostSteps = 16 };
  static struct Step steps[mostSteps];
  int stepCount = 0;
  const char* capturePath = NULL;
  const char* waitText = NULL;
  long repeat = 1;
  int option;
  while ((option = getopt(argc, argv, "r:c:k:o:w:n:")) != -1) {
    switch (option) {
      case 'r':
        size.ws_row = (unsigned short)atoi(optarg);
        break;
      case 'c':
        size.ws_col = (unsigned short)atoi(optarg);
        break;
      case 'k':
        if (stepCount == mostSteps || strlen(optarg) >= sizeof steps[0].keys) return 2;
        steps[stepCount].length = unescape(optarg, steps[stepCount].keys);
        steps[stepCount].wait = waitText;
        steps[stepCount].repeat = repeat;
        ++stepCount;
        waitText = NULL;
        repeat = 1;
        break;
      case 'o':
        capturePath = optarg;
        break;
      case 'w':
        waitText = optarg;
        break;
      case 'n':
        repeat = atol(optarg);
        break;
      default:
        return 2;
    }
  }
  if (optind >= argc) {
    fprintf(stderr,
            "usage: pty_drive [-r ROWS] [-c COLUMNS] [[-w TEXT] [-n COUNT] -k KEYS]... [-o FILE]"
            " -- PROGRAM...\n");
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
  close(slave);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  // The keys still to type: step `step`, its repetition `done`, from byte `at` of its keys.
  int step = 0;
  long done = 0;
  size_t at = 0;
  int waited = stepCount == 0 || steps[0].wait == NULL;  // the step's text was written
  // What was written since the last keys, kept only while waiting for a text.
  static char seen[1 << 20];
  size_t seenLength = 0;

  static const char request[] = "\x1b[6n";
  static const char report[] = "\x1b[1;1R";
  char tail[4] = {0};  // the last bytes read, for a request split across reads
  size_t bytes = 0;
  static char buffer[65536];
  for (;;) {
    while (step < stepCount && steps[step].repeat <= done) {
      ++step;
      done = 0;
      at = 0;
      seenLength = 0;
      waited = step < stepCount && steps[step].wait == NULL;
    }
    const int typing = step < stepCount && waited;
    struct pollfd ready = {.fd = master, .events = POLLIN | (typing ? POLLOUT : 0)};
    if (poll(&ready, 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (typing && (ready.revents & POLLOUT) != 0) {
      // As many whole repetitions of the keys as fit a buffer, in one write.
      static char out[8192];
      size_t length = 0;
      const struct Step* keys = &steps[step];
      long planned = done;
      size_t from = at;
      while (planned < keys->repeat && length + keys->length - from <= sizeof out) {
        memcpy(out + length, keys->keys + from, keys->length - from);
        length += keys->length - from;
        from = 0;
        ++planned;
      }
      if (length == 0) {  // one run of keys longer than the buffer: a part of it
        length = keys->length - at < sizeof out ? keys->length - at : sizeof out;
        memcpy(out, keys->keys + at, length);
      }
      ssize_t put = write(master, out, length);
      if (put > 0) {
        // Advance through the repetitions by the bytes that went in.
        size_t left = (size_t)put;
        while (left > 0) {
          size_t rest = keys->length - at;
          if (left >= rest) {
            left -= rest;
            at = 0;
            ++done;
          } else {
            at += left;
            left = 0;
          }
        }
      } else if (errno != EAGAIN && errno != EINTR) {
        step = stepCount;  // the terminal takes no more keys
      }
      continue;
    }
    if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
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
    if (step < stepCount && !waited) {
      size_t keep = (size_t)got < sizeof seen - seenLength ? (size_t)got : sizeof seen - seenLength;
      memcpy(seen + seenLength, buffer, keep);
      seenLength += keep;
      const char* wanted = steps[step].wait;
      if (memmem(seen, seenLength, wanted, strlen(wanted)) != NULL) waited = 1;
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
