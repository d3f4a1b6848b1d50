#pragma once

// Reading a data file in pieces on several processors.
//
// A large regular file is cut into pieces of a fixed size (laid out from where the data
// begins, the file's size and the piece size alone; never from the processors), each piece
// read on a thread of its own into an accumulator of its own, and the accumulators merged on
// the calling thread in file order. So the same file gives the same result on any machine
// whatever its threads. Anything else (a pipe, a terminal, a file below
// PieceSettings::leastPieced) is one piece, read on the calling thread from where the
// descriptor stands, as FdLineSource reads it.
//
//   PieceInput input{fd, name, linesBefore, skip};
//   Total total;
//   readInPieces<Part>(input, PieceSettings{},
//       [&](PieceReading& piece) {            // on a worker: the piece's lines into a Part
//         Part part;
//         DataReader rows(piece.lines, layoutWithoutSkip);
//         while (rows.next()) { add(part, rows); piece.rows.store(...); }
//         return part;
//       },
//       [&](Part&& part) { merge(total, part); },   // calling thread, in file order
//       [&](const PieceProgress& p) { show(p.rows, p.bytes); });   // calling thread
//
// - The pieces' lines are those that follow the `skip` lines at the top (passed over before
//   the pieces are laid): a reader in a piece passes over none (DataLayout::skip 0).
// - A piece holds the lines that start within it; every piece but the last ends just after
//   an LF, so each line, its CR LF and its problems are those one piece would give.
// - Problems: a FormatError thrown in a piece (by the line source, the data reader or the
//   read function itself, with the piece's lineNumber()) comes out with its line counted in
//   the whole file. The one that comes out is the first in file order: the pieces before it
//   are read and merged, those after it abandoned. Any other exception of a piece comes out
//   as it was thrown, in the same order.
// - The read function runs on several threads at once, one piece each: it keeps what it
//   finds in the Part it returns and shares nothing writable. It reads its lines to the end.
// - The watch function runs on the calling thread, now and then during the reading (every
//   block read, in one piece); an exception it throws (Ctrl+C) stops every piece and comes out.
// - Memory: each running piece holds its line source (64 KiB blocks) and its Part; at most
//   a few Parts per thread wait to be merged.
// - After a read in pieces the descriptor stands at the end of the file, as after one piece.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/LineSource.h"
#include "formats/PieceLayout.h"

namespace mibo::formats {

// Where the data stands: a descriptor read from where it stands (not closed), the name
// problems give, the lines of the file before that place, and the lines to pass over at the
// top of the data.
struct PieceInput {
  int fd = -1;
  std::string name;
  long linesBefore = 0;
  long skip = 0;
};

// The pieces of a file are `mostThreads` of its data's bytes each, but no smaller than
// `leastPieceSize` and no larger than `pieceSize`: a few hundred KiB for a file of a few
// MiB, so that all of its threads have work, 4 MiB from 32 MiB on. Those numbers and the
// file's size alone decide the pieces.
struct PieceSettings {
  std::uint64_t pieceSize = std::uint64_t{4} << 20;
  std::uint64_t leastPieceSize = std::uint64_t{256} << 10;
  // A file with fewer bytes than this from where it stands is read in one piece.
  std::uint64_t leastPieced = std::uint64_t{512} << 10;
  // At most this many threads (and never more than the processors or the pieces).
  unsigned mostThreads = 8;
  std::size_t lineLimit = LineSource::defaultLineLimit;
};

// How a file is to be read: in one piece, or these pieces (nominal spans in file order).
struct PiecePlan {
  bool pieced = false;
  std::vector<ByteSpan> pieces;  // one, of no bytes, when not pieced
  std::uint64_t dataBegin = 0;   // where the lines after the skipped ones begin (pieced)
  long linesBeforeData = 0;      // the lines of the file before dataBegin (pieced)
  unsigned threads = 1;
};

// What a piece's read function is given.
struct PieceReading {
  std::size_t index;
  LineSource& lines;
  // The rows the piece has read so far, stored now and then by the read function for the
  // progress shown (relaxed stores will do).
  std::atomic<long long>& rows;
};

// The reading so far: rows as the pieces tell them, and the bytes of the file behind it (as
// an offset: where the reading began plus what has been read).
struct PieceProgress {
  long long rows = 0;
  long long bytes = 0;
};

using PieceWatch = std::function<void(const PieceProgress&)>;

// The reading as the runner calls it: `read` on a worker for each piece, `merge` on the
// calling thread for each piece read, in file order.
struct PieceWork {
  std::function<void(PieceReading&)> read;
  std::function<void(std::size_t index)> merge;
  PieceWatch watch;
};

// Looks at the descriptor (fstat, where it stands) and, for a file to be read in pieces,
// passes over the skipped lines and lays the pieces. Throws FormatError on a read error.
PiecePlan planPieces(const PieceInput& input, const PieceSettings& settings);

// Reads as planned; see the top of this file.
void runPieces(const PieceInput& input, const PieceSettings& settings, const PiecePlan& plan,
               const PieceWork& work);

// Plans and runs: each piece read into a Part by `read`, the Parts given to `merge` in file
// order, each as soon as those before it are.
template <typename Part, typename Read, typename Merge>
void readInPieces(const PieceInput& input, const PieceSettings& settings, Read&& read,
                  Merge&& merge, const PieceWatch& watch = {}) {
  const PiecePlan plan = planPieces(input, settings);
  std::vector<std::optional<Part>> parts(plan.pieces.size());
  runPieces(input, settings, plan,
            {[&](PieceReading& piece) { parts[piece.index].emplace(read(piece)); },
             [&](std::size_t index) {
               merge(std::move(*parts[index]));
               parts[index].reset();
             },
             watch});
}

}  // namespace mibo::formats
