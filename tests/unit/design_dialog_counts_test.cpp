/*
 * Runs the design dialog on typed replies and checks the totals it prints when they don't fit in
 * 16 bits. A display object mirrors the screen row by row and saves each row that scrolls away.
 * When the dialog returns, the test searches the saved and current rows for the summary line, then
 * counts the covariate items after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "DialogRun.h"
#include "console/Display.h"
#include "setup/DesignDialog.h"

namespace mibo::test {
namespace {

// Keeps every row that scrolls off the top, so that the whole output can be read back.
class TranscriptDisplay : public Display {
 public:
  std::vector<std::string> scrolledOff;
  std::array<std::string, scrollingRows + 1> current{};

  // Screen rows count from 1 and the array from 0. The extra last element takes the row below the
  // scrolling area, which scrolling, clearing and rows() leave alone.
  void cellsWritten(const Screen& screen, int row, int, int) override {
    current[row - 1] = rowText(screen, row);
  }
  void scrolled(const Screen&) override {
    // The top row must be saved before the loop overwrites it.
    scrolledOff.push_back(current[0]);
    for (int r = 1; r < scrollingRows; ++r) current[r - 1] = current[r];
    current[scrollingRows - 1].clear();
  }
  void cleared(const Screen&) override {
    for (int r = 0; r < scrollingRows; ++r) current[r].clear();
  }
  void borderChanged(const Screen&) override {}
  void flush(const Screen&) override {}

  std::vector<std::string> rows() const {
    std::vector<std::string> all = scrolledOff;
    all.insert(all.end(), current.begin(), current.begin() + scrollingRows);
    return all;
  }
};

struct CountsCase {
  const char* replies;  // design, levels, covariates, continuous factors, RETURN
  const char* summary;
  long covariateItems;
};

class LargeCounts : public testing::TestWithParam<CountsCase> {};

TEST_P(LargeCounts, SumBeyond16BitsIsShownExactly) {
  DialogRun run;
  TranscriptDisplay transcript;
  run.state.console.display = &transcript;
  for (const Key& key : keysOf(GetParam().replies)) run.keyboard.keys.push_back(key);
  designDialog(run.state);

  const std::vector<std::string> rows = transcript.rows();
  std::string summary;
  std::string all;
  for (const std::string& row : rows) {
    if (row.starts_with("     You need to store")) {
      summary = row;
    } else if (!summary.empty()) {
      // Rows are joined without a separator, so a word broken at the screen's right edge is still
      // found.
      all += row;  // the picture
    }
  }
  EXPECT_EQ(summary.substr(0, summary.find_last_not_of(' ') + 1), GetParam().summary);
  long items = 0;
  for (std::size_t at = all.find("Covariate"); at != std::string::npos;
       at = all.find("Covariate", at + 1)) {
    ++items;
  }
  EXPECT_EQ(items, GetParam().covariateItems);
}

// Each total is the two numeric replies plus one: 32767 + 1 + 1 = 32769, and -32768 - 32768 + 1 =
// -65535.
INSTANTIATE_TEST_SUITE_P(
    Counts, LargeCounts,
    testing::Values(
        CountsCase{"\r32767\r1\r\r",
                   "     You need to store  32769 variables (Columns) and  1   data (Rows)", 32767},
        CountsCase{"\r-32768\r-32768\r\r",
                   "     You need to store -65535 variable (Columns) and  1   data (Rows)", 0}));

}  // namespace
}  // namespace mibo::test
