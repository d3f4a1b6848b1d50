/*
 * Checks the difference of two numbers given as text against a table of expected doubles, with no
 * value expected where either text cannot be used.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stats/DecimalOrigin.h"

namespace mibo::stats {
namespace {

struct DifferenceCase {
  const char* value;
  const char* origin;
  // Empty for malformed text and also for well-formed numbers out of reach, such as 1e400 or the
  // integer of 22 digits.
  std::optional<double> difference;
};

TEST(DecimalDifference, IsExactInDecimalAndRoundedOnce) {
  const DifferenceCase cases[] = {
      {"1000000000000.4", "1000000000000.3", 0.1},
      {"1000000000000.3", "1000000000000.4", -0.1},
      {"107.8681568", "107.8681079", 0.0000489},
      {"196.3052", "196.3052", 0},
      {"-2.5", "1.25", -3.75},
      {"+12", "0.5", 11.5},
      {"1.5e3", "1499.9", 0.1},
      {"25E-2", "0", 0.25},
      {"0.000123", "0.0001", 0.000023},
      {".5", "5.", -4.5},
      {"12345678901234567", "12345678901234566", 1},
      {"1e400", "0", std::nullopt},
      {"1234567890123456789012", "0", std::nullopt},
      {"abc", "0", std::nullopt},
      {"1.2.3", "0", std::nullopt},
      {"", "0", std::nullopt},
      {"-", "0", std::nullopt},
      {"1e", "0", std::nullopt},
      {"3", "x", std::nullopt},
  };
  for (const auto& c : cases) {
    // Compared without a tolerance: 0.1 must be the very double nearest to 0.1.
    EXPECT_EQ(decimalDifference(c.value, c.origin), c.difference) << c.value << " - " << c.origin;
  }
}

}  // namespace
}  // namespace mibo::stats
