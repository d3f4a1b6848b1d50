// A minimal package program for Mibo, in C++ on include/mibo/package.h. Installed under
// the name of one of the package's programs (say AOVCALC.EXE), it takes the hand-off,
// reads what is left of the control file, writes two lines into the output and hands back
// with outputName kept, so that mibo offers to show the output.
#include <iostream>
#include <string>

#include "mibo/package.h"

int main() {
  namespace package = mibo::package;
  package::Block block = package::readBlock().block;  // all slots empty when none came

  // Channel 1: the control file, just after its END line. Channel 3: the output file,
  // after the lines mibo wrote. Lines in the package's files end in CR LF.
  const std::string data = package::readChannel(1);
  package::writeChannel(3, "\r\n Example program: " + std::to_string(data.size()) +
                               " bytes of data read, no statistics computed.\r\n");
  package::closeChannel(3);

  std::cout << "Example program for " << block.controlName << "\n"
            << "Press Enter to return to Mibo " << std::flush;
  std::string line;
  std::getline(std::cin, line);

  block.console.reset();  // no console line: mibo asks the terminal where the cursor is
  std::cerr << package::handBack(block) << "\n";  // returns only when mibo cannot start
  return 1;
}
