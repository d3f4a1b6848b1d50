#pragma once

#include "formats/Problem.h"
#include "kit/FileError.h"

namespace mibo::programs {

// A problem the file formats found in a user's file, as the frame reports it.
inline kit::FileError fileErrorOf(const formats::FormatError& error) {
  const formats::Problem& p = error.problem();
  return kit::FileError(p.file, p.line, p.column, p.message);
}

}  // namespace mibo::programs
