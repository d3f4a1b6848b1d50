// A print queue that takes a job and discards it: reads its standard input to the end.
#include <unistd.h>

int main(void) {
  static char buffer[1 << 16];
  while (read(0, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
