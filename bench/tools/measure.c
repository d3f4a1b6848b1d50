// Runs one command (or a pipeline of two) once and prints its wall time in seconds and the
// peak resident memory of its largest process in KiB (getrusage RUSAGE_CHILDREN).
//
//   measure [-i INPUT] [-o OUTPUT] [-j JOIN] -- PROGRAM [ARG...] [:: PROGRAM [ARG...]]
//
// "::" (or JOIN) joins two programs by a pipe, the first writing into the second; another
// word for it lets a measure started by a measure keep its own pipe. INPUT is the first
// program's standard input, OUTPUT the last one's standard output (default /dev/null).
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static pid_t start(char** argv, int in, int out) {
  pid_t pid = fork();
  if (pid == 0) {
    if (in != 0) dup2(in, 0);
    if (out != 1) dup2(out, 1);
    for (int fd = 3; fd < 64; ++fd) close(fd);
    execvp(argv[0], argv);
    fprintf(stderr, "measure: cannot start %s: %s\n", argv[0], strerror(errno));
    _exit(127);
  }
  return pid;
}

int main(int argc, char** argv) {
  const char* inputPath = "/dev/null";
  const char* outputPath = "/dev/null";
  const char* join = "::";
  int option;
  while ((option = getopt(argc, argv, "+i:o:j:")) != -1) {
    if (option == 'i')
      inputPath = optarg;
    else if (option == 'o')
      outputPath = optarg;
    else if (option == 'j')
      join = optarg;
    else
      return 2;
  }
  if (optind >= argc) {
    fprintf(stderr,
            "usage: measure [-i INPUT] [-o OUTPUT] [-j JOIN] -- PROGRAM... [:: PROGRAM...]\n");
    return 2;
  }
  char** first = argv + optind;
  char** second = NULL;
  for (char** arg = first; *arg != NULL; ++arg) {
    if (strcmp(*arg, join) == 0) {
      *arg = NULL;
      second = arg + 1;
      break;
    }
  }
  int in = open(inputPath, O_RDONLY);
  int out = open(outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) {
    perror("measure: open");
    return 2;
  }
  double begin = seconds();
  pid_t pids[2] = {-1, -1};
  if (second == NULL) {
    pids[0] = start(first, in, out);
  } else {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 2;
    pids[0] = start(first, in, pipeFds[1]);
    pids[1] = start(second, pipeFds[0], out);
    close(pipeFds[0]);
    close(pipeFds[1]);
  }
  int failed = 0;
  for (int i = 0; i < 2; ++i) {
    if (pids[i] < 0) continue;
    int status = 0;
    while (waitpid(pids[i], &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = 1;
  }
  double elapsed = seconds() - begin;
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  printf("%.6f %ld\n", elapsed, usage.ru_maxrss);
  if (failed) fprintf(stderr, "measure: %s failed\n", first[0]);
  return failed;
}
