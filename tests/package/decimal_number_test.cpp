/*
 * Checks that decimal text is read into an integer significand and a power of ten without loss,
 * and that the difference of two such numbers is formed exactly before it is rounded to a long
 * double.
 */
#include <gtest/gtest.h>

#include <optional>

#include "stats/DecimalNumber.h"

namespace mibo {
namespace {

TEST(DecimalNumber, ReadsWhatIsWrittenExactly) {
  const struct {
    const char* text;
    std::int64_t significand;
    int exponent;
  } cases[] = {{"10000000.1", 100000001, -1},
               {"-1.5E-3", -15, -4},
               {"+42", 42, 0},
               {"0.000", 0, 0},
               {".25", 25, -2},
               {"7.e2", 7, 2},
               {"1000000000000.4", 10000000000004, -1}};
  for (const auto& c : cases) {
    const auto d = stats::parseDecimal(c.text);
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(d->significand, c.significand) << c.text;
    EXPECT_EQ(d->exponent, c.exponent) << c.text;
  }
  // The last text has 19 digits and is refused although its value would still fit in an int64_t.
  for (const char* bad : {"", "-", ".", "1e", "1.2.3", "12a", "1e+", "1234567890123456789"})
    EXPECT_FALSE(stats::parseDecimal(bad).has_value()) << bad;
}

TEST(DecimalNumber, DifferencesAreExactBeforeRounding) {
  const auto a = *stats::parseDecimal("10000000.3");
  const auto b = *stats::parseDecimal("10000000.2");
  EXPECT_EQ(stats::decimalDifference(a, b), 1.0L / 10);
  EXPECT_EQ(stats::decimalDifference(b, a), -1.0L / 10);
  // In hundredths this is 100000 - 99975 = 25, so numbers with different exponents are brought to
  // one scale first.
  EXPECT_EQ(stats::decimalDifference(*stats::parseDecimal("1e3"), *stats::parseDecimal("999.75")),
            0.25L);
  EXPECT_EQ(stats::decimalDifference(*stats::parseDecimal("0"), b), -stats::decimalValue(b));
}

}  // namespace
}  // namespace mibo
