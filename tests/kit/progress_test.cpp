/*
 * Tests the progress line that a long read shows on row 25 of the screen. The session's clock is
 * moved by hand through run.clock, so the timing is exact and nothing waits. startProgress sets
 * the beginning from which showProgress measures, and clearProgress blanks the row afterwards. The
 * cursor has to come through these calls unmoved, because the dialog goes on from there.
 */
#include "kit/Progress.h"

#include <gtest/gtest.h>

#include <string>

#include "KitSession.h"
#include "kit/WatchedKeyboard.h"

namespace mibo::test {
namespace {

using namespace std::chrono_literals;

TEST(KitProgress, TextTellsRowsAndThePercentWhenTheSizeIsKnown) {
  struct Case {
    long long rows, bytes, total;
    const char* text;
  };
  // The percentage is cut, not rounded (999 of 1000 gives 99), and held at 100 when more bytes
  // than the total were read. A negative count or total, or a total of 0, leaves it out.
  for (const Case c : {Case{12000, 4000, 10000, "     Rows read: 12000   (40% of the file)"},
                       Case{7, 999, 1000, "     Rows read: 7   (99% of the file)"},
                       Case{7, 1200, 1000, "     Rows read: 7   (100% of the file)"},
                       Case{7, -1, 1000, "     Rows read: 7"}, Case{7, 10, -1, "     Rows read: 7"},
                       Case{0, 0, 0, "     Rows read: 0"}}) {
    EXPECT_EQ(kit::progressText(c.rows, c.bytes, c.total), c.text);
  }
}

TEST(KitProgress, ShownOnRow25AtMostFourTimesASecondAndGivenBackBlank) {
  KitSession run;
  kit::Session& session = run.session;
  session.console.screen.fg = 15;
  session.console.screen.bg = 9;
  moveCursor(session.console, 7, 12);
  kit::Progress progress = kit::startProgress(session, 1000);

  run.clock += 249ms;
  kit::showProgress(session, progress, 10, 100);
  EXPECT_EQ(row25(session), "") << "a short read shows nothing";
  run.clock += 1ms;
  kit::showProgress(session, progress, 11, 110);
  EXPECT_EQ(row25(session), "     Rows read: 11   (11% of the file)");
  // Column 80 lies far beyond the text, so the session's background must fill the row to its end.
  EXPECT_EQ(session.console.screen.at(25, 80).bg, 9);
  run.clock += 100ms;
  kit::showProgress(session, progress, 50, 500);
  EXPECT_EQ(row25(session), "     Rows read: 11   (11% of the file)");
  // The interval runs from the last update shown, not the last call: shown at 250 ms, refused at
  // 350, shown again at 500.
  run.clock += 150ms;
  kit::showProgress(session, progress, 60, 600);
  EXPECT_EQ(row25(session), "     Rows read: 60   (60% of the file)");
  // The cursor stays where the dialog has it.
  EXPECT_EQ(session.console.screen.row, 7);
  EXPECT_EQ(session.console.screen.column, 12);

  kit::clearProgress(session);
  EXPECT_EQ(row25(session), "");
  EXPECT_EQ(session.console.screen.row, 7);
  EXPECT_EQ(session.console.screen.column, 12);
}

TEST(KitProgress, RowTwentyFiveUntouchedWhenNoProgressShowed) {
  KitSession run;
  moveCursor(run.session.console, 25, 1);
  printText(run.session.console, "notice");
  moveCursor(run.session.console, 3, 1);
  kit::clearProgress(run.session);
  EXPECT_EQ(row25(run.session), "notice");
}

TEST(KitProgress, CtrlCTypedDuringTheReadAbandonsAtTheNextUpdate) {
  KitSession run("\x03");
  kit::Progress progress = kit::startProgress(run.session);
  // No time has passed yet, so this update does not throw although Ctrl+C is already waiting; the
  // one after 300 ms does.
  kit::showProgress(run.session, progress, 1);
  run.clock += 300ms;
  EXPECT_THROW(kit::showProgress(run.session, progress, 2), kit::Abandoned);
}

}  // namespace
}  // namespace mibo::test
