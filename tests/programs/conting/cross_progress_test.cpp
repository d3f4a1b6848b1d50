// Counting in pieces as CONTING.EXE counts: the progress on row 25 comes from the calling
// thread, up to every row and the whole file, and Ctrl+C typed meanwhile abandons the
// counting there.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "CrossCounts.h"
#include "TempDataFile.h"
#include "kit/KitSession.h"
#include "kit/Progress.h"
#include "kit/WatchedKeyboard.h"

namespace mibo::test {
namespace {

using namespace std::chrono_literals;

// Counts 50,000 rows in pieces of 4 KiB, each update of the progress a third of a second
// after the one before.
conting::CrossCounts countWatched(KitSession& run) {
  std::string data;
  for (int row = 0; row < 50000; ++row) data += std::to_string(row % 2 + 1) + " 1\n";
  TempDataFile file(data);
  conting::CrossLayout layout;
  layout.values = 2;
  layout.row = {1, 1, 2};
  layout.column = {2, 1, 1};
  formats::PieceSettings settings;
  settings.pieceSize = 4096;
  settings.leastPieced = 0;
  kit::Progress progress = kit::startProgress(run.session, static_cast<long long>(data.size()));
  return conting::countFile({file.fd(), "ROWS.DAT", 0, 0}, layout, settings,
                            [&](const formats::PieceProgress& read) {
                              run.clock += 300ms;
                              kit::showProgress(run.session, progress, read.rows, read.bytes);
                            });
}

TEST(CrossPieces, ShowTheirProgressOnRow25) {
  KitSession run;
  const conting::CrossCounts counts = countWatched(run);
  EXPECT_EQ(counts.rowsRead, 50000);
  EXPECT_EQ(row25(run.session), "     Rows read: 50000   (100% of the file)");
}

TEST(CrossPieces, AreAbandonedAtCtrlC) {
  KitSession run("\x03");
  EXPECT_THROW(countWatched(run), kit::Abandoned);
}

}  // namespace
}  // namespace mibo::test
