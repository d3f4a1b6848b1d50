#pragma once

#include <string>
#include <vector>

#include "formats/LineSource.h"

namespace mibo::formats {

// What comes before the analysis section of a control file, read as the shell reads it.
struct ControlHeader {
  std::string outputTarget;         // line 1, whole
  std::vector<std::string> titles;  // the lines between line 1 and the END line
  long endLine = 0;                 // the number of the END line
};

// Reads line 1, then the lines up to the first one after it whose first three characters
// are "END" (upper case, from the first character; anything may follow), so that the source
// stands at the analysis section. Throws FormatError when the source ends before that line.
ControlHeader readControlHeader(LineSource& source);

}  // namespace mibo::formats
