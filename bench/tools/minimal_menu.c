// The least a program can do to show the main menu and take a choice: write the bytes that
// mibo writes for it (captured from a run on a pseudo-terminal, linked in whole at build
// time), read the terminal's input up to the Enter that ends the choice, and exit. The
// terminal is raw already (the driver makes it so), as mibo makes it itself.
#include <unistd.h>

#ifndef MENU_BYTES
#error "MENU_BYTES names the file of captured bytes"
#endif

__asm__(
    ".section .rodata\n"
    ".global menuBytes\n"
    "menuBytes:\n"
    ".incbin \"" MENU_BYTES
    "\"\n"
    ".global menuBytesEnd\n"
    "menuBytesEnd:\n"
    ".previous\n");
extern const char menuBytes[];
extern const char menuBytesEnd[];

int main(void) {
  const char* at = menuBytes;
  while (at < menuBytesEnd) {
    ssize_t done = write(1, at, (size_t)(menuBytesEnd - at));
    if (done <= 0) return 1;
    at += done;
  }
  char key;
  while (read(0, &key, 1) == 1) {
    if (key == '\r') return 0;
  }
  return 1;
}
