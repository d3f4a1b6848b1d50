/*
 * Splits the top of a control file into its output line, its titles and the number of its END
 * line, leaving what follows unread.
 */
#include "formats/ControlHeader.h"

#include "formats/Problem.h"

namespace mibo::formats {

ControlHeader readControlHeader(LineSource& source) {
  ControlHeader header;
  std::string_view line;
  if (!source.next(line)) {
    // Nothing has been read, so the missing line is the next one.
    throw FormatError({source.name(), source.lineNumber() + 1, 0,
                       "the control file is empty: line 1 names the output"});
  }
  header.outputTarget = line;
  while (source.next(line)) {
    if (line.substr(0, 3) == "END") {
      header.endLine = source.lineNumber();
      return header;
    }
    header.titles.emplace_back(line);
  }
  throw FormatError(
      {source.name(), source.lineNumber(), 0, "the control file ends before its END line"});
}

}  // namespace mibo::formats
