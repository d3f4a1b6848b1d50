// Reading a data file as REGR4 and REGR8 read it: the progress on row 25 comes from the
// calling thread, in pieces and in one, and Ctrl+C typed meanwhile abandons the reading
// there.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "RunControlFile.h"
#include "kit/KitSession.h"
#include "kit/Progress.h"
#include "kit/WatchedKeyboard.h"

namespace mibo::test {
namespace {

using namespace std::chrono_literals;

// Reads 30,000 rows in pieces of `pieceSize` bytes (or in one piece below `leastPieced`),
// each update of the progress a third of a second after the one before.
regr::RegressionResult<double> readWatched(KitSession& run, std::uint64_t pieceSize,
                                           std::uint64_t leastPieced) {
  ScratchFolder folder;
  std::string data;
  for (int row = 0; row < 30000; ++row)
    data += std::to_string(row % 7) + " " + std::to_string(row % 5) + "\n";
  folder.write("rows.dat", data);
  folder.write("rows.ctl",
               "ROWS.OUT\nEND\nANALYSIS REGRESSION\nVARIABLES 2\nDEPENDENT 1\nSTEP 2\n"
               "DATA rows.dat\n");
  formats::PieceSettings settings = tinyPieces(pieceSize);
  settings.leastPieced = leastPieced;
  kit::Progress progress = kit::startProgress(run.session, static_cast<long long>(data.size()));
  return regressionOfControlFileInPieces<double>(
      folder.file("rows.ctl"), settings, [&](const formats::PieceProgress& read) {
        run.clock += 300ms;
        kit::showProgress(run.session, progress, read.rows, read.bytes);
      });
}

struct Reading {
  const char* name;
  std::uint64_t pieceSize;
  std::uint64_t leastPieced;
};

const Reading readings[] = {
    {"in pieces of 4 KiB", 4096, 0},
    {"in one piece", 4096, std::uint64_t{1} << 30},
};

// In pieces the last update follows the last piece: every row, the whole file. In one piece
// the updates come as the blocks are read, the last with the last block: the whole file, and
// the rows read before it.
TEST(RegressionProgress, ShowsTheRowsAndThePartOfTheFileReadOnRow25) {
  KitSession pieced;
  EXPECT_EQ(readWatched(pieced, readings[0].pieceSize, readings[0].leastPieced).rowsRead, 30000);
  EXPECT_EQ(row25(pieced.session), "     Rows read: 30000   (100% of the file)");
  KitSession whole;
  EXPECT_EQ(readWatched(whole, readings[1].pieceSize, readings[1].leastPieced).rowsRead, 30000);
  const std::string shown = row25(whole.session);
  const std::string before = "     Rows read: ";
  const std::string after = "   (100% of the file)";
  ASSERT_GT(shown.size(), before.size() + after.size()) << shown;
  EXPECT_EQ(shown.substr(0, before.size()), before);
  EXPECT_EQ(shown.substr(shown.size() - after.size()), after);
  const long rows = std::stol(shown.substr(before.size()));
  EXPECT_GT(rows, 0);
  EXPECT_LE(rows, 30000);
}

TEST(RegressionProgress, CtrlCAbandonsTheReading) {
  for (const Reading& reading : readings) {
    SCOPED_TRACE(reading.name);
    KitSession run("\x03");
    EXPECT_THROW(readWatched(run, reading.pieceSize, reading.leastPieced), kit::Abandoned);
  }
}

}  // namespace
}  // namespace mibo::test
