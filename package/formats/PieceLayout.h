#pragma once

#include <cstdint>
#include <vector>

namespace mibo::formats {

// A stretch of a file's bytes, [begin, end), as offsets in the file.
struct ByteSpan {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

// The nominal pieces of the bytes from `begin` to `end`: `pieceSize` bytes each (the last
// what is left), in file order. They depend on those three numbers alone, never on the
// machine, so that a file is cut the same way everywhere. No piece for no bytes.
std::vector<ByteSpan> layPieces(std::uint64_t begin, std::uint64_t end, std::uint64_t pieceSize);

// Where the first line that starts at or after `at` starts: `at` itself when it is `from`
// (where the lines begin) or follows an LF, otherwise just after the next LF; `end` when
// there is none before it. The lines of a nominal piece are those that start within it, so
// the piece is read from lineStartFrom(its begin) to lineStartFrom(its end). Read with pread
// from the descriptor `fd` (which is not moved); -1 with errno set on a read error.
std::int64_t lineStartFrom(int fd, std::uint64_t from, std::uint64_t at, std::uint64_t end);

// Where the line after the first `lines` lines from `from` starts (`end` when fewer are
// there), and how many there were, counted as LineSource counts them (a last line without
// an end is a line). -1 with errno set on a read error.
struct LinesPassed {
  std::int64_t at = 0;
  long lines = 0;
};
LinesPassed passLines(int fd, std::uint64_t from, std::uint64_t end, long lines);

}  // namespace mibo::formats
