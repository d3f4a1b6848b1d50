// The least a program can do to show the main menu and take a choice: write the bytes that
// mibo writes for it (captured from a run on a pseudo-terminal, linked in whole at build
// time), waiting after each cursor-position request (ESC [ 6 n) for the terminal's answer as
// mibo does, read the terminal's input up to the Enter that ends the choice, and exit. The
// terminal is raw already (the driver makes it so), as mibo makes it itself. bench/run links
// it statically, as mibo is linked.
#include "minimal_screen.h"

#ifndef MENU_BYTES
#error "MENU_BYTES names the file of captured bytes"
#endif

INCLUDE_BYTES(menuBytes, MENU_BYTES)

int main(void) {
  if (!showCaptured(menuBytes, menuBytesEnd)) return 1;
  return readToEnter() ? 0 : 1;
}
