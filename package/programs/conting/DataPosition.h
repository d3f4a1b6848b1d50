#pragma once

namespace mibo::conting {

// The lines of the file on `fd` before where it stands, counted without moving it, so that
// a problem in a row is told by its line in the whole file. 0 for a descriptor that cannot
// be read at a position (a pipe).
long linesBeforePosition(int fd);

}  // namespace mibo::conting
