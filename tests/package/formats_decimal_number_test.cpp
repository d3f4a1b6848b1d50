/*
 * Checks the functions that read numbers from text. readDecimal and checkDecimal must give the
 * same answer for the same text, and only the first stores a value; readWhole takes unsigned whole
 * numbers up to a highest value. The caller's variable changes only when the answer is
 * NumberReading::number, so the tests give it a known value first and look at it again after a
 * refusal.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/DecimalNumber.h"

namespace mibo::formats {
namespace {

// For a text that is refused, value keeps its default and is not compared.
struct NumberCase {
  std::string text;
  NumberReading reading;
  double value = 0;
};

TEST(DecimalNumber, ReadsDecimalNumbersAndNothingElse) {
  const double smallest = std::numeric_limits<double>::denorm_min();
  // The range is judged by the value as a whole, not by the exponent: 0.00001e313 is 1e308 and
  // fits, 10000e305 is 1e309 and does not, and a 1 with 400 zeros fits with e-100 but not with
  // e-50. Too large is outOfRange, while too small is still a number, rounded to 0. Twenty nines
  // are more than a 64-bit integer holds, so digits cannot simply be gathered in one.
  const std::vector<NumberCase> cases = {
      {"0", NumberReading::number, 0},
      {"42", NumberReading::number, 42},
      {"+42", NumberReading::number, 42},
      {"-3.25", NumberReading::number, -3.25},
      {".5", NumberReading::number, 0.5},
      {"5.", NumberReading::number, 5},
      {"-.5e1", NumberReading::number, -5},
      {"1E+3", NumberReading::number, 1000},
      {"2.5e-3", NumberReading::number, 0.0025},
      {"0.1", NumberReading::number, 0.1},
      {"1.7976931348623157e308", NumberReading::number, std::numeric_limits<double>::max()},
      {"4.9406564584124654e-324", NumberReading::number, smallest},
      {"1e-400", NumberReading::number, 0},
      {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
       NumberReading::number, 0},
      {"1e309", NumberReading::outOfRange},
      // Beside the largest double: below the half-way point to the next, and above it.
      {"1.7976931348623158e308", NumberReading::number, std::numeric_limits<double>::max()},
      {"1.7976931348623159e308", NumberReading::outOfRange},
      {"0.00001e313", NumberReading::number, 1e308},
      {"1000e305", NumberReading::number, 1e308},
      {"10000e305", NumberReading::outOfRange},
      {"-1.8e308", NumberReading::outOfRange},
      {"99999999999999999999e-10", NumberReading::number, 9999999999.9999999999},
      {"1" + std::string(400, '0') + "e-50", NumberReading::outOfRange},
      {"1" + std::string(400, '0') + "e-100", NumberReading::number, 1e300},
      {"", NumberReading::notNumber},
      {"-", NumberReading::notNumber},
      {".", NumberReading::notNumber},
      {"+-1", NumberReading::notNumber},
      {"--1", NumberReading::notNumber},
      {"1.2.3", NumberReading::notNumber},
      {"1e", NumberReading::notNumber},
      {"1e+", NumberReading::notNumber},
      {"e5", NumberReading::notNumber},
      {"1d5", NumberReading::notNumber},
      {"1,5", NumberReading::notNumber},
      {"12abc", NumberReading::notNumber},
      {" 1", NumberReading::notNumber},
      {"nan", NumberReading::notNumber},
      {"NaN", NumberReading::notNumber},
      {"inf", NumberReading::notNumber},
      {"-Infinity", NumberReading::notNumber},
      {"0x10", NumberReading::notNumber},
      {"1p3", NumberReading::notNumber},
  };
  for (const NumberCase& c : cases) {
    // No case expects -999, so finding it afterwards means that nothing was stored.
    double value = -999;
    EXPECT_EQ(readDecimal(c.text, value), c.reading) << c.text;
    // Checked without converting, the same answer.
    EXPECT_EQ(checkDecimal(c.text), c.reading) << c.text;
    if (c.reading == NumberReading::number) {
      // The comparison is exact, so a result one step away from the nearest double fails.
      EXPECT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(value, -999) << c.text << ": a value refused was stored";
    }
  }
}

TEST(DecimalNumber, KeepsTheSignOfAValueTooSmallToTell) {
  double value = 1;
  ASSERT_EQ(readDecimal("-1e-999", value), NumberReading::number);
  EXPECT_EQ(value, 0);
  // Negative zero equals 0, so the check above passes for both signs and only signbit tells them
  // apart.
  EXPECT_TRUE(std::signbit(value));
}

TEST(DecimalNumber, ReadsWholeNumbersUpToTheHighest) {
  long value = -1;
  EXPECT_EQ(readWhole("17", 100, value), NumberReading::number);
  EXPECT_EQ(value, 17);
  EXPECT_EQ(readWhole("+0", 100, value), NumberReading::number);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(readWhole("101", 100, value), NumberReading::outOfRange);
  // This has more digits than a long can hold; it must come out as too high and not wrap round to
  // a small number.
  EXPECT_EQ(readWhole("99999999999999999999999", 100, value), NumberReading::outOfRange);
  // A plus sign is allowed but a minus is not, and neither a point nor an exponent, even where the
  // value would be whole, as in 1.0 or 1e2.
  for (const char* text : {"", "+", "-1", "1.0", "1e2", "x", " 1"}) {
    EXPECT_EQ(readWhole(text, 100, value), NumberReading::notNumber) << text;
  }
  // The 0 stored for "+0" is still there, so none of the refusals since then has written to value.
  EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace mibo::formats
