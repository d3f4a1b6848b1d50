#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/DecimalNumber.h"

namespace mibo::formats {
namespace {

// Every number read is the double nearest to the decimal written, as the C library's strtod
// rounds it: short numbers, numbers at the edge of what a double holds exactly (2^53, 10^22),
// and many digits, before and after the point, with exponents.
TEST(DecimalRounding, EveryNumberIsTheNearestDouble) {
  std::vector<std::string> texts = {
      "9007199254740992",
      "9007199254740993",
      "9007199254740991.5",
      "1e22",
      "1e23",
      "1.5e-22",
      "123456789012345678",
      "1234567890123456789",
      "12345678901234567890",
      "0.1",
      "0.2",
      "0.3",
      "-0.0",
      "000000000000000000001",
      "0.000000000000000000001234",
      "4503599627370497.5",
      "2.2250738585072014e-308",
      "8.98846567431158e307",
      "0.5e-22",
      "50e-23",
      "1.7976931348623157e308",
  };
  std::mt19937_64 random(20261231);
  for (int i = 0; i < 20000; ++i) {
    const int digitCount = 1 + static_cast<int>(random() % 20);
    std::string digits;
    for (int d = 0; d < digitCount; ++d) digits += static_cast<char>('0' + random() % 10);
    const std::size_t point = random() % (digits.size() + 1);
    std::string text =
        (random() % 3 == 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    if (text == "." || text == "-.") text += "0";
    if (random() % 2 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double value = 0;
    ASSERT_EQ(readDecimal(text, value), NumberReading::number) << text;
    const double nearest = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(value, nearest) << text;
    EXPECT_EQ(std::signbit(value), std::signbit(nearest)) << text;
  }
}

}  // namespace
}  // namespace mibo::formats
