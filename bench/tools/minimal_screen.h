// What the minimal programs of bench/run share: captured terminal bytes linked in whole, and
// writing them as mibo wrote them, each cursor-position request answered before going on.
#pragma once

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <string.h>
#include <unistd.h>

#define INCLUDE_BYTES(name, file)                                            \
  __asm__(".section .rodata\n.global " #name "\n" #name ":\n.incbin \"" file \
          "\"\n"                                                             \
          ".global " #name "End\n" #name "End:\n.previous\n");               \
  extern const char name[];                                                  \
  extern const char name##End[];

static inline int writeEvery(int fd, const char* at, const char* end) {
  while (at < end) {
    ssize_t done = write(fd, at, (size_t)(end - at));
    if (done <= 0) return 0;
    at += done;
  }
  return 1;
}

// Reads the terminal's answer to a cursor-position request, up to its final 'R'.
static inline int readPositionReport(void) {
  char key;
  while (read(0, &key, 1) == 1) {
    if (key == 'R') return 1;
  }
  return 0;
}

// Writes the bytes; after each cursor-position request, waits for its answer.
static inline int showCaptured(const char* at, const char* end) {
  static const char request[] = "\x1b[6n";
  while (at < end) {
    const char* found = (const char*)memmem(at, (size_t)(end - at), request, 4);
    const char* stop = found != NULL ? found + 4 : end;
    if (!writeEvery(1, at, stop)) return 0;
    if (found != NULL && !readPositionReport()) return 0;
    at = stop;
  }
  return 1;
}

// Reads the terminal's input up to the Enter that ends a reply.
static inline int readToEnter(void) {
  char key;
  while (read(0, &key, 1) == 1) {
    if (key == '\r') return 1;
  }
  return 0;
}
