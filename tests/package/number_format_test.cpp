/*
 * Pins the exact text, leading blanks included, that the formatters give for ordinary numbers,
 * undefined figures and probabilities. Two tests walk tables of inputs and expected texts, and the
 * input streamed after each comparison tells which row failed. Width acts as a minimum: longer
 * text is expected whole.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "stats/NumberFormat.h"

namespace mibo {
namespace {

struct Case {
  double value;
  int digits;
  int width;
  const char* text;
};

TEST(NumberFormat, SignificantDigitsInAColumn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // At width 6, 123456.7 with seven digits would need the 12 characters of 1.234567E+05, so the
  // row expects 1E+05, one digit after a blank.
  const Case cases[] = {
      {1234.5678, 7, 12, "    1234.568"},
      {0.5, 7, 10, " 0.5000000"},
      {-2.5, 10, 13, " -2.500000000"},
      {9.99999999, 7, 10, "  10.00000"},
      {1234567, 7, 8, " 1234567"},
      {12345678, 7, 13, " 1.234568E+07"},
      {123456789012.0, 10, 16, " 1.234567890E+11"},
      {0.00012345, 7, 13, " 0.0001234500"},
      {-1e-7, 7, 14, " -1.000000E-07"},
      {123456.7, 7, 6, " 1E+05"},
      {-1e300, 7, 4, "-1E+300"},
      {0.0, 7, 5, "    0"},
      {-0.0, 10, 5, "    0"},
      {nan, 7, 10, " undefined"},
      {inf, 7, 10, " undefined"},
      {-inf, 10, 4, "undefined"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stats::formatSignificant(c.value, c.digits, c.width), c.text) << c.value;
}

TEST(NumberFormat, UndefinedFigureShowsTheWord) {
  const auto figure = stats::undefinedFigure<double>(stats::Why::noVariation);
  EXPECT_EQ(stats::formatFigure(figure, 7, 12), "   undefined");
  EXPECT_EQ(stats::formatFigure(stats::Figure<double>{2}, 7, 10), "  2.000000");
  EXPECT_EQ(stats::whyText(figure.why), "no variation");
}

TEST(NumberFormat, ProbabilitiesWithFourDecimals) {
  const struct {
    double p;
    const char* text;
  } cases[] = {{0.03124, "  .0312"}, {0.00009, " <.0001"}, {0.0001, "  .0001"},
               {0.99996, " 1.0000"}, {1.0, " 1.0000"},     {0.0, " <.0001"},
               {1.5, "undefined"},   {-0.1, "undefined"}};
  // The 0.0001 bound applies before rounding: 0.00009 would round to .0001 but must show as
  // <.0001.
  for (const auto& c : cases)
    EXPECT_EQ(stats::formatP(stats::Figure<double>{c.p}, 7), c.text) << c.p;
  EXPECT_EQ(stats::formatP(stats::undefinedFigure<double>(stats::Why::outOfDomain), 10),
            " undefined");
}

}  // namespace
}  // namespace mibo
