// Writes the data files that bench/run-package reads, fast and the same on every run (a fixed
// seed), on standard output:
//
//   make_rows mixed BYTES     rows of 10 values up to BYTES: a category 1-4, a category 1-3,
//                             eight numbers 0-100 with four decimals
//   make_rows regr ROWS       ROWS rows of 21 values: y, then x1 to x20 (y a linear function
//                             of the x's with noise), four decimals
//   make_rows gsw G S W       an analysis-of-variance design GSW in design order (the last
//                             letter fastest): one value a line, three decimals
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t state = 0x9E3779B97F4A7C15u;

static uint64_t nextRandom(void) {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 0x2545F4914F6CDD1Du;
}

// Uniform in [0, 1).
static double uniform(void) {
  return (double)(nextRandom() >> 11) * (1.0 / 9007199254740992.0);
}

// Near normal, mean 0 and SD 1 (the sum of four uniforms).
static double nearNormal(void) {
  return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508075688772;
}

static char buffer[1 << 16];
static size_t used = 0;

static void flushOut(void) {
  fwrite(buffer, 1, used, stdout);
  used = 0;
}

static void put(const char* text, size_t length) {
  if (used + length > sizeof buffer) flushOut();
  memcpy(buffer + used, text, length);
  used += length;
}

// VALUE with DECIMALS decimals, then SEPARATOR.
static size_t putFixed(double value, int decimals, char separator) {
  char text[48];
  int scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  long long units = (long long)(value * scale + (value < 0 ? -0.5 : 0.5));
  int length = 0;
  if (units < 0) {
    text[length++] = '-';
    units = -units;
  }
  char digits[32];
  int count = 0;
  do {
    digits[count++] = (char)('0' + units % 10);
    units /= 10;
  } while (units > 0 || count <= decimals);
  while (count > 0) {
    if (count == decimals) text[length++] = '.';
    text[length++] = digits[--count];
  }
  text[length++] = separator;
  put(text, (size_t)length);
  return (size_t)length;
}

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "mixed") == 0) {
    long long bytes = atoll(argv[2]);
    long long written = 0;
    while (written < bytes) {
      char head[4] = {(char)('1' + nextRandom() % 4), ' ', (char)('1' + nextRandom() % 3), ' '};
      put(head, sizeof head);
      written += 4;
      for (int i = 0; i < 8; ++i)
        written += (long long)putFixed(uniform() * 100, 4, i < 7 ? ' ' : '\n');
    }
  } else if (argc >= 3 && strcmp(argv[1], "regr") == 0) {
    long long rows = atoll(argv[2]);
    double x[20];
    for (long long row = 0; row < rows; ++row) {
      double y = 10 + nearNormal() * 5;
      for (int i = 0; i < 20; ++i) {
        x[i] = 50 + nearNormal() * 10;
        y += (i % 5 + 1) * 0.1 * x[i];
      }
      putFixed(y, 4, ' ');
      for (int i = 0; i < 20; ++i) putFixed(x[i], 4, i < 19 ? ' ' : '\n');
    }
  } else if (argc >= 5 && strcmp(argv[1], "gsw") == 0) {
    long groups = atol(argv[2]), subjects = atol(argv[3]), occasions = atol(argv[4]);
    for (long g = 0; g < groups; ++g) {
      for (long s = 0; s < subjects; ++s) {
        double subject = nearNormal() * 4;
        for (long w = 0; w < occasions; ++w) {
          putFixed(50 + 2.0 * (double)g + 0.5 * (double)w + subject + nearNormal() * 3, 3, '\n');
        }
      }
    }
  } else {
    fprintf(stderr, "usage: make_rows mixed BYTES | regr ROWS | gsw G S W\n");
    return 2;
  }
  flushOut();
  return ferror(stdout) ? 1 : 0;
}
