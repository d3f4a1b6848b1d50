/*
 * Hands runDialog to the kit's runProgram, whose result becomes the exit status.
 */
#include "Dialog.h"
#include "kit/Frame.h"

int main() {
  return mibo::kit::runProgram({"MISCSTAT.EXE", mibo::miscstat::runDialog});
}
