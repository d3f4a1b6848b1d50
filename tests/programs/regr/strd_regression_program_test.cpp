// NIST's linear-regression sets through the program: each set's rows written into a data file
// (the powers of x for the polynomial sets as columns), a control file asking for a one-step
// regression, both read by the program's own readers, and every figure compared with the
// certified value as the report prints it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "RunControlFile.h"
#include "StrdFile.h"
#include "stats/NumberFormat.h"
#include "stats/Precision.h"

namespace mibo {
namespace {

struct Dataset {
  const char* name;
  int degree;  // a polynomial in the one x of this degree; 0: the x columns as they are
  bool constant;
  double floor;  // digits every printed figure of REGR8 holds; 0: reported only
};

const Dataset datasets[] = {
    {"Norris", 1, true, 9},   {"Pontius", 2, true, 9},  {"NoInt1", 1, false, 9},
    {"NoInt2", 1, false, 9},  {"Longley", 0, true, 9},  {"Filip", 10, true, 0},
    {"Wampler1", 5, true, 0}, {"Wampler2", 5, true, 0}, {"Wampler3", 5, true, 0},
    {"Wampler4", 5, true, 0}, {"Wampler5", 5, true, 0},
};

std::string longText(long double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.21Lg", v);
  return buffer;
}

// The control file and data file of one set, in a scratch folder.
std::string writeCase(const test::ScratchFolder& folder, const Dataset& set,
                      const test::StrdFile& file) {
  std::string rows;
  std::size_t predictors = 0;
  for (const auto& row : file.data) {
    std::vector<std::string> values{row.at(0)};
    if (set.degree == 0) {
      values.insert(values.end(), row.begin() + 1, row.end());
    } else {
      const long double x = test::number(row.at(1));
      long double power = 1;
      for (int k = 1; k <= set.degree; ++k) values.push_back(longText(power *= x));
    }
    predictors = values.size() - 1;
    for (std::size_t k = 0; k < values.size(); ++k) rows += (k ? " " : "") + values[k];
    rows += "\n";
  }
  folder.write("strd.dat", rows);
  std::string step = "STEP";
  for (std::size_t k = 2; k <= predictors + 1; ++k) step += " " + std::to_string(k);
  folder.write("strd.ctl", "STRD.OUT\n" + std::string(set.name) + "\nEND\n" +
                               "ANALYSIS REGRESSION\nVARIABLES " + std::to_string(predictors + 1) +
                               "\nDEPENDENT 1\n" + step + "\n" +
                               (set.constant ? "" : "CONSTANT NO\n") + "DATA strd.dat\n");
  return folder.file("strd.ctl");
}

struct Digits {
  double coefficients = 15;
  double standardErrors = 15;
  double residualSd = 15;
  double rSquared = 15;
  double lowest() const { return std::min({coefficients, standardErrors, residualSd, rSquared}); }
};

// Whether a figure is taken as the report prints it, read back, or as computed.
enum class Reading { printed, computed };

template <typename T>
long double figureAs(const stats::Figure<T>& f, Reading reading) {
  if (!f.defined()) return 0;
  if (reading == Reading::computed) return f.value;
  return std::stold(stats::formatSignificant(f.value, stats::reportDigits<T>(), 30));
}

// How the data file is read: in one piece, or in pieces of a few rows each (merged in order).
using Pieces = std::optional<formats::PieceSettings>;

template <typename T>
Digits digitsOf(const Dataset& set, const test::StrdFile& file, const std::string& control,
                Reading reading, const Pieces& pieces) {
  const regr::RegressionResult<T> result =
      pieces ? test::regressionOfControlFileInPieces<T>(control, *pieces)
             : test::regressionOfControlFile<T>(control);
  Digits digits;
  const regr::StepFigures<T>& step = result.steps.at(0);
  const std::size_t predictors = predictorCount(result.plan);
  for (std::size_t j = 0; j <= predictors; ++j) {
    if (j == 0 && !set.constant) continue;
    const std::vector<std::string> certified = test::certifiedRow(file, "B" + std::to_string(j));
    EXPECT_EQ(certified.size(), 2u) << set.name;
    const auto found = std::find_if(
        step.coefficients.begin(), step.coefficients.end(), [&](const regr::Coefficient<T>& c) {
          return j == 0 ? c.constant : !c.constant && c.predictor == j - 1;
        });
    if (found == step.coefficients.end()) {  // left out of the model
      digits.coefficients = digits.standardErrors = 0;
      continue;
    }
    digits.coefficients = std::min(
        digits.coefficients,
        test::lre(figureAs(stats::Figure<T>{found->b}, reading), test::number(certified[0])));
    digits.standardErrors = std::min(
        digits.standardErrors, test::lre(figureAs(found->se, reading), test::number(certified[1])));
  }
  digits.residualSd = test::lre(figureAs(step.seEstimate, reading),
                                test::number(*test::certifiedAfter(file, "Standard Deviation")));
  digits.rSquared = test::lre(figureAs(step.rSquared, reading),
                              test::number(*test::certifiedAfter(file, "R-Squared")));
  return digits;
}

// Prints the digits of REGR8 and REGR4 on every set, as `reading` takes the figures; with
// `holdFloors`, REGR8's lowest must reach each set's floor.
void digitTable(const char* title, Reading reading, bool holdFloors, const Pieces& pieces = {}) {
  std::printf("\nStRD linear regression through the program, digits (LRE) %s\n", title);
  std::printf("%-9s %-6s %6s %6s %6s %6s   %-6s %6s %6s %6s %6s\n", "dataset", "REGR8", "B", "SE",
              "resSD", "R2", "REGR4", "B", "SE", "resSD", "R2");
  for (const Dataset& set : datasets) {
    const test::StrdFile file = test::readStrd(set.name);
    test::ScratchFolder folder;
    const std::string control = writeCase(folder, set, file);
    const Digits d8 = digitsOf<double>(set, file, control, reading, pieces);
    const Digits d4 = digitsOf<float>(set, file, control, reading, pieces);
    std::printf("%-9s %-6s %6.1f %6.1f %6.1f %6.1f   %-6s %6.1f %6.1f %6.1f %6.1f\n", set.name, "",
                d8.coefficients, d8.standardErrors, d8.residualSd, d8.rSquared, "", d4.coefficients,
                d4.standardErrors, d4.residualSd, d4.rSquared);
    if (holdFloors && set.floor > 0) {
      EXPECT_GE(d8.lowest(), set.floor) << set.name;
    }
  }
}

TEST(StrdRegressionProgram, DigitsOfRegr8AndRegr4AsPrinted) {
  digitTable("as printed", Reading::printed, true);
}

// The same floors with the data file read in pieces of 100 bytes (a row or two of each set)
// on three threads, a model for each merged in file order.
TEST(StrdRegressionProgram, DigitsOfRegr8AndRegr4AsPrintedReadInPieces) {
  digitTable("as printed, read in pieces", Reading::printed, true, test::tinyPieces(100));
}

// The largest relative difference between two figures of each pair, as computed and as
// printed.
struct Difference {
  double coefficients = 0;  // B, as computed
  double computed = 0;
  double printed = 0;
};

double relativeDifference(long double x, long double y) {
  const long double scale = std::max(std::fabs(x), std::fabs(y));
  return scale > 0 ? static_cast<double>(std::fabs(x - y) / scale) : 0.0;
}

template <typename T>
void takeDifference(Difference& d, T a, T b) {
  d.computed = std::max(d.computed, relativeDifference(a, b));
  d.printed =
      std::max(d.printed, relativeDifference(figureAs(stats::Figure<T>{a}, Reading::printed),
                                             figureAs(stats::Figure<T>{b}, Reading::printed)));
}

// The coefficients and their SEs, the residual SD and R squared of one pass against those of
// the file read in pieces.
template <typename T>
Difference differenceOfPieces(const std::string& control, const formats::PieceSettings& pieces) {
  const regr::RegressionResult<T> whole = test::regressionOfControlFile<T>(control);
  const regr::RegressionResult<T> pieced =
      test::regressionOfControlFileInPieces<T>(control, pieces);
  Difference d;
  const regr::StepFigures<T>& a = whole.steps.at(0);
  const regr::StepFigures<T>& b = pieced.steps.at(0);
  EXPECT_EQ(a.coefficients.size(), b.coefficients.size());
  for (std::size_t k = 0; k < std::min(a.coefficients.size(), b.coefficients.size()); ++k) {
    takeDifference(d, a.coefficients[k].b, b.coefficients[k].b);
    d.coefficients =
        std::max(d.coefficients, relativeDifference(a.coefficients[k].b, b.coefficients[k].b));
    takeDifference(d, a.coefficients[k].se.value, b.coefficients[k].se.value);
  }
  takeDifference(d, a.seEstimate.value, b.seEstimate.value);
  takeDifference(d, a.rSquared.value, b.rSquared.value);
  return d;
}

// How far the figures of a file read in pieces are from those of one pass, set by set: printed
// only (the floors above hold either way). Wampler1 and Wampler2 fit exactly: their SEs and
// residual SD are rounding noise about 0, whose relative differences mean nothing.
TEST(StrdRegressionProgram, FiguresReadInPiecesAgainstOnePass) {
  std::printf(
      "\nStRD through the program read in pieces of 100 bytes against one pass: the largest "
      "relative difference of B, and of B, SE, residual SD and R squared as computed and as "
      "printed\n");
  std::printf("%-9s %9s %9s %9s   %9s %9s %9s\n", "dataset", "REGR8 B", "all", "printed", "REGR4 B",
              "all", "printed");
  for (const Dataset& set : datasets) {
    const test::StrdFile file = test::readStrd(set.name);
    test::ScratchFolder folder;
    const std::string control = writeCase(folder, set, file);
    const Difference d8 = differenceOfPieces<double>(control, test::tinyPieces(100));
    const Difference d4 = differenceOfPieces<float>(control, test::tinyPieces(100));
    std::printf("%-9s %9.2g %9.2g %9.2g   %9.2g %9.2g %9.2g\n", set.name, d8.coefficients,
                d8.computed, d8.printed, d4.coefficients, d4.computed, d4.printed);
  }
}

// The same figures before they are rounded to the printed digits, for comparison: printed
// only.
TEST(StrdRegressionProgram, DigitsAsComputed) {
  digitTable("as computed", Reading::computed, false);
}

}  // namespace
}  // namespace mibo
