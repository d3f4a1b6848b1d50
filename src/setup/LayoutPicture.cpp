/*
 * Prints sample data rows on the console, using column moves to line up the cells of the last two
 * factors. `firstRow` shows each factor at level 1, `lastTwoFactorRows` continues from there, and
 * `rowTail` ends each of these rows with the same labels.
 */
#include "setup/LayoutPicture.h"

#include <string_view>

namespace mibo {

namespace {

constexpr std::string_view storeLabel = "     Store data as: ";
constexpr std::string_view covariateItem = " Covariate ";
constexpr std::string_view continuousItem = " Continuous Factor ";
constexpr std::string_view anyLevel = " n ";
constexpr std::string_view firstLevel = " 1 ";
constexpr std::string_view etcetera = "Etc.";

// The last two factors always stand in these columns; the first row is placed so that its
// last two cells fall there too.
constexpr int secondToLastColumn = 32;
constexpr int lastColumn = 36;
// One character for the factor and three for " 1 ".
constexpr int cellWidth = 4;
constexpr int mostFactors = 5;

// Three factors start at 20 + 4 * 2 = 28, so their cells stand at 28, 32 and 36. Five start at 20.
int firstRowColumn(std::size_t factorCount) {
  return 20 + cellWidth * (mostFactors - static_cast<int>(factorCount));
}

// A row ends with one item per covariate and per continuous factor, then the line end.
void rowTail(Console& console, const DesignLayout& layout) {
  // A count of zero or less prints no label.
  for (long i = 0; i < layout.covariateCount; ++i) printText(console, covariateItem);
  for (long i = 0; i < layout.continuousCount; ++i) printText(console, continuousItem);
  printLine(console, "");
}

void levelCell(Console& console, std::string_view factor, long level) {
  printText(console, factor);
  printNumber(console, level);
}

void firstRow(Console& console, const DesignLayout& layout) {
  printText(console, storeLabel);
  tabTo(console, firstRowColumn(layout.factors.size()));
  for (const std::string& factor : layout.factors) {
    printText(console, factor);
    printText(console, firstLevel);
  }
  rowTail(console, layout);
}

// Needs at least two factors, or the index `size() - 2` wraps around; `drawLayoutPicture` checks
// this. For GSW the rows after the first are W2, Wn, then S2 with W1, W2, Wn, and last Sn W1.
void lastTwoFactorRows(Console& console, const DesignLayout& layout) {
  const std::string& p = layout.factors[layout.factors.size() - 2];
  const std::string& q = layout.factors.back();
  for (long i = 1; i <= 2; ++i) {
    tabTo(console, secondToLastColumn);
    levelCell(console, p, i);
    // Starts at 2 in the first round because `firstRow` has already shown both factors at level 1.
    for (long k = (i == 1 ? 2 : 1); k <= 2; ++k) {
      tabTo(console, lastColumn);
      levelCell(console, q, k);
      rowTail(console, layout);
    }
    tabTo(console, lastColumn);
    printText(console, q);
    printText(console, anyLevel);
    rowTail(console, layout);
  }
  tabTo(console, secondToLastColumn);
  printText(console, p);
  printText(console, anyLevel);
  printText(console, q);
  printText(console, firstLevel);
  rowTail(console, layout);
}

}  // namespace

void drawLayoutPicture(Console& console, const DesignLayout& layout) {
  firstRow(console, layout);
  if (layout.factors.size() >= 2) lastTwoFactorRows(console, layout);
  tabTo(console, secondToLastColumn);
  printLine(console, etcetera);
}

}  // namespace mibo
