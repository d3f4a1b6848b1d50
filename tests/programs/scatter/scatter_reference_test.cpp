// The scattergram's figures on the reference cases: the pairs used, their ranges, r, r
// squared and the least-squares line against R's cor and lm on the same data files, read as
// the program reads them; and the same figures as the caption prints them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ReferenceFixture.h"
#include "ScatterCaption.h"
#include "ScatterData.h"

namespace mibo::test {
namespace {

// Reads a data file whole and in binary, so that its line ends reach the program's row reader
// unchanged. The reference test puts title lines before this text and runs it through summarize
// and fitLine, then compares both the numbers and the caption's wording of them with the expected
// figures. A file that cannot be opened gives an empty text.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The key must be among the figures read, since the result is dereferenced at once.
double figure(const ReferenceFigures& f, std::string_view key) {
  return *referenceFigure(f, key);
}

// The layout comes from the same file as the expected figures, so the columns and valid ranges
// match those the figures were made with. Skipped lines are left to the caller.
scatter::ScatterLayout layoutOf(const ReferenceFigures& f) {
  scatter::ScatterLayout layout;
  layout.values = static_cast<int>(figure(f, "input.values_per_row"));
  layout.xColumn = static_cast<int>(figure(f, "input.x.column"));
  layout.yColumn = static_cast<int>(figure(f, "input.y.column"));
  layout.x = {figure(f, "input.x.low"), figure(f, "input.x.high")};
  layout.y = {figure(f, "input.y.low"), figure(f, "input.y.high")};
  return layout;
}

// The tolerance scales with the wanted value: 5e-7 of 200 allows a difference of 0.0001. A wanted
// 0 must be met exactly, and a NaN fails because its comparison is false.
void expectClose(double got, double want, double relative) {
  EXPECT_LE(std::fabs(got - want), relative * std::fabs(want)) << got << " against " << want;
}

class ScatterReference : public ::testing::TestWithParam<const char*> {};

TEST_P(ScatterReference, PairsRangesRAndTheLineAgreeWithTheReferenceSystem) {
  const std::string base = std::string(MIBO_REFERENCE_DIR) + "/scatter/" + GetParam();
  const ReferenceFigures f = readReferenceFigures(base + ".expected");
  // Two title lines before the rows, passed over as the program is told to.
  formats::StringLineSource source("A title line\r\n12 not a row\r\n" + readText(base + ".dat"),
                                   GetParam());
  scatter::ScatterLayout layout = layoutOf(f);
  // The second title line starts with a number, so skipping one line too few would hand it to the
  // row reader.
  layout.skip = 2;
  const scatter::ScatterSummary s = scatter::summarize(source, layout);
  EXPECT_EQ(s.counts.rowsRead, figure(f, "rows.read"));
  EXPECT_EQ(s.counts.pairs, figure(f, "pairs.n"));
  EXPECT_EQ(s.counts.missing, figure(f, "pairs.missing"));
  // The ranges are values taken from the data, with no arithmetic on them, so they are compared
  // exactly.
  EXPECT_EQ(s.xMin, figure(f, "x.min"));
  EXPECT_EQ(s.xMax, figure(f, "x.max"));
  EXPECT_EQ(s.yMin, figure(f, "y.min"));
  EXPECT_EQ(s.yMax, figure(f, "y.max"));

  const scatter::ScatterLine line = scatter::fitLine(s.moments);
  // Stops the test here if a figure is undefined, before its value is used.
  ASSERT_TRUE(line.r.defined() && line.slope.defined() && line.intercept.defined());
  expectClose(line.r.value, figure(f, "r"), 1e-10);
  expectClose(line.rSquared.value, figure(f, "r2"), 1e-10);
  expectClose(line.slope.value, figure(f, "slope"), 1e-9);
  expectClose(line.intercept.value, figure(f, "intercept"), 1e-9);

  // The caption's figures, read back, to the seven digits it prints.
  std::istringstream stats(scatter::statisticsText(s.counts.pairs, line));
  std::string word, eq;
  double n = 0, r = 0, r2 = 0;
  // Each figure is read as label, equals sign and number; the label of r squared takes two words.
  stats >> word >> eq >> n >> word >> eq >> r >> word >> word >> eq >> r2;
  EXPECT_EQ(n, figure(f, "pairs.n"));
  // Rounding to seven significant digits moves a value by at most half a unit in the seventh,
  // which is 5e-7 of it when the leading digits are 1.000000 and less otherwise.
  expectClose(r, figure(f, "r"), 5e-7);
  expectClose(r2, figure(f, "r2"), 5e-7);
  std::istringstream equation(scatter::equationText(line));
  double intercept = 0, slope = 0;
  std::string sign;
  // The slope's sign stands apart from its digits, as in "Y = -10 + 5 X", so it is read as a word
  // and applied afterwards; the intercept carries its own.
  equation >> word >> eq >> intercept >> sign >> slope >> word;
  // If a read before this one fails, word keeps an earlier value, so this also shows that the
  // whole equation was read.
  EXPECT_EQ(word, "X");
  if (sign == "-") slope = -slope;
  expectClose(intercept, figure(f, "intercept"), 5e-7);
  expectClose(slope, figure(f, "slope"), 5e-7);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScatterReference, ::testing::Values("study", "offset"));

TEST(ScatterLineUndefined, OnePointOrOneXValueHasNoLineAndSaysWhy) {
  struct Case {
    const char* rows;
    const char* equation;
  };
  // A single point has a single X value as well, so the first case also fixes which reason is told
  // first.
  const Case cases[] = {
      {"1 2\n", "No least-squares line: it needs two points."},
      {"3 1\n3 5\n3 2\n", "No least-squares line: X has one value only."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    formats::StringLineSource source(c.rows);
    scatter::ScatterLayout layout;
    layout.values = 2;
    layout.xColumn = 1;
    layout.yColumn = 2;
    const scatter::ScatterSummary s = scatter::summarize(source, layout);
    const scatter::ScatterLine line = scatter::fitLine(s.moments);
    EXPECT_EQ(scatter::equationText(line), c.equation);
    EXPECT_EQ(scatter::statisticsText(s.counts.pairs, line).find("nan"), std::string::npos);
  }
}

TEST(ScatterNothingToDraw, EachReasonIsToldInPlainWords) {
  struct Case {
    const char* rows;
    const char* problem;
  };
  // The distance from -1e308 to 1e308 is 2e308, beyond the largest double of about 1.8e308, though
  // both ends are finite. The last case shows that one point can be drawn, and an empty text means
  // there is no problem.
  const Case cases[] = {
      {"", "The data file holds no rows after the skipped lines."},
      {"-9 1\n-9 2\n",
       "Every row has a value outside its valid range, so there is no point to draw."},
      {"-1e308 1\n1e308 2\n", "The values are too far apart to be drawn on one scale."},
      {"1 1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    formats::StringLineSource source(c.rows);
    scatter::ScatterLayout layout;
    layout.values = 2;
    layout.xColumn = 1;
    layout.yColumn = 2;
    // Sets a lowest X of 0 for the rows that begin with -9, so both are out of range. The -1e308
    // case does not match and keeps its default range.
    if (std::string_view(c.rows).rfind("-9 ", 0) == 0) layout.x.lowest = 0;
    EXPECT_EQ(scatter::nothingToDrawProblem(scatter::summarize(source, layout)), c.problem);
  }
}

}  // namespace
}  // namespace mibo::test
