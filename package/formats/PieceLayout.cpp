/*
 * Divides a range of a file into pieces and moves the cuts to line starts, holding one block of
 * the file at a time. layPieces only calculates; lineStartFrom and passLines read at explicit
 * offsets, so threads can share one descriptor without disturbing its position. Neighbouring
 * pieces ask lineStartFrom about the same offset and so agree on their border, which puts a line
 * in just one of them.
 */
#include "formats/PieceLayout.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace mibo::formats {
namespace {

constexpr std::size_t scanBlock = 16 * 1024;

// Reads up to `size` bytes at `at`, again after an interruption: the count, -1 on an error.
long readAt(int fd, char* into, std::size_t size, std::uint64_t at) {
  for (;;) {
    const ssize_t count = ::pread(fd, into, size, static_cast<off_t>(at));
    if (count >= 0 || errno != EINTR) return static_cast<long>(count);
  }
}

}  // namespace

std::vector<ByteSpan> layPieces(std::uint64_t begin, std::uint64_t end, std::uint64_t pieceSize) {
  std::vector<ByteSpan> pieces;
  if (end <= begin) return pieces;
  // A size of 0 would divide by zero in the next line.
  pieceSize = std::max<std::uint64_t>(pieceSize, 1);
  // Rounds up: 10 bytes in pieces of 4 give 9 / 4 + 1 = 3, namely [0, 4), [4, 8) and [8, 10).
  pieces.reserve(static_cast<std::size_t>((end - begin - 1) / pieceSize + 1));
  for (std::uint64_t at = begin; at < end; at += std::min(pieceSize, end - at)) {
    pieces.push_back({at, at + std::min(pieceSize, end - at)});
  }
  return pieces;
}

std::int64_t lineStartFrom(int fd, std::uint64_t from, std::uint64_t at, std::uint64_t end) {
  if (at <= from) return static_cast<std::int64_t>(from);
  if (at >= end) return static_cast<std::int64_t>(end);
  std::array<char, scanBlock> block{};
  // The line starting at `at` is one when the byte before it is an LF.
  for (std::uint64_t scan = at - 1; scan < end;) {
    const long count =
        readAt(fd, block.data(),
               static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - scan)), scan);
    if (count < 0) return -1;
    if (count == 0) break;
    const void* found = std::memchr(block.data(), '\n', static_cast<std::size_t>(count));
    if (found != nullptr) {
      // With `at` 8 the scan starts at byte 7: an LF there gives 7 + 0 + 1 = 8, one at byte 9
      // gives 7 + 2 + 1 = 10.
      return static_cast<std::int64_t>(scan) + (static_cast<const char*>(found) - block.data()) + 1;
    }
    scan += static_cast<std::uint64_t>(count);
  }
  return static_cast<std::int64_t>(end);
}

LinesPassed passLines(int fd, std::uint64_t from, std::uint64_t end, long lines) {
  LinesPassed passed{static_cast<std::int64_t>(from), 0};
  std::array<char, scanBlock> block{};
  for (std::uint64_t scan = from; passed.lines < lines && scan < end;) {
    const long count =
        readAt(fd, block.data(),
               static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - scan)), scan);
    // The count goes back with the error so that the caller can name the line where reading
    // failed.
    if (count < 0) return {-1, passed.lines};
    if (count == 0) {  // the file is shorter than it was
      end = scan;
      break;
    }
    const char* at = block.data();
    const char* const stop = at + count;
    while (passed.lines < lines) {
      const void* found = std::memchr(at, '\n', static_cast<std::size_t>(stop - at));
      if (found == nullptr) break;
      at = static_cast<const char*>(found) + 1;
      ++passed.lines;
      passed.at = static_cast<std::int64_t>(scan) + (at - block.data());
    }
    scan += static_cast<std::uint64_t>(count);
  }
  // A last line without an end is a line too.
  if (passed.lines < lines && passed.at < static_cast<std::int64_t>(end)) {
    ++passed.lines;
    passed.at = static_cast<std::int64_t>(end);
  }
  return passed;
}

}  // namespace mibo::formats
