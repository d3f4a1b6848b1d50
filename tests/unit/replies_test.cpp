/*
 * Checks three functions that work on typed replies and printed numbers: numericReply turns the
 * leading number of a reply into a 16-bit integer or throws Failure, firstLetter cuts the first
 * whole character off a reply, and numberFrame gives the text a number is printed as. Each test
 * compares given inputs with exact results, so none needs a console or a keyboard.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Failure.h"
#include "console/Replies.h"

namespace mibo {
namespace {

struct NumericCase {
  std::string reply;
  std::optional<int> value;  // none: the reply cannot be held in 16 bits
};

TEST(NumericReply, ReadsTheLeadingNumberRoundedHalfToEven) {
  // Rounding comes before the range check: 32767.4 becomes 32767 and fits, 32767.5 goes to the
  // even 32768 and fails, -32768.5 goes to the even -32768 and still fits. Reading stops at the
  // first character that cannot go on with the number, so "1e3" gives 1, and a reply without
  // digits gives 0.
  const NumericCase cases[] = {
      {"", 0},
      {" 7", 7},
      {"\t 7", 7},
      {"7a", 7},
      {"12", 12},
      {"a", 0},
      {"2.5", 2},
      {"3.5", 4},
      {"9.5", 10},
      {"1.5", 2},
      {"2.51", 3},
      {"2.5000000001", 3},
      {"2.4999", 2},
      {"-1", -1},
      {"+3", 3},
      {"-.5", 0},
      {"-1.5", -2},
      {"-0.4", 0},
      {".5", 0},
      {".6", 1},
      {"-", 0},
      {".", 0},
      {"1e3", 1},
      {"1 2", 1},
      {"1.5.5", 2},
      {"32767", 32767},
      {"32767.4", 32767},
      {"32767.5", std::nullopt},
      {"32768", std::nullopt},
      {"-32768", -32768},
      {"-32768.5", -32768},
      {"-32768.6", std::nullopt},
      {"-32769", std::nullopt},
      {"999999999999", std::nullopt},
      {std::string(400, '9'), std::nullopt},
      {"0." + std::string(400, '9'), 1},
      {"0000000000000000000000000000000000007", 7},
  };
  for (const NumericCase& c : cases) {
    SCOPED_TRACE("reply \"" + c.reply + "\"");
    if (c.value) {
      EXPECT_EQ(numericReply(c.reply), *c.value);
    } else {
      EXPECT_THROW(numericReply(c.reply), Failure);
    }
  }
}

TEST(FirstLetter, IsTheFirstWholeCharacter) {
  EXPECT_EQ(firstLetter(""), "");
  EXPECT_EQ(firstLetter("yes"), "y");
  EXPECT_EQ(firstLetter(" y"), " ");
  EXPECT_EQ(firstLetter("\xc3\xa9t\xc3\xa9"), "\xc3\xa9");
  EXPECT_EQ(firstLetter("\xe2\x82\xac"), "\xe2\x82\xac");
  // A byte that starts no UTF-8 sequence counts as a character of its own. The literal is split
  // because the hex escape would otherwise take the "a" as another digit.
  EXPECT_EQ(firstLetter("\xff"
                        "a"),
            "\xff");
  EXPECT_EQ(firstLetter("\xc3"), "\xc3");
}

TEST(NumberFrame, WholeNumbersHaveASignPlaceAndOneSpaceAfter) {
  EXPECT_EQ(numberFrame(0L), " 0 ");
  EXPECT_EQ(numberFrame(1L), " 1 ");
  EXPECT_EQ(numberFrame(-3L), "-3 ");
  EXPECT_EQ(numberFrame(30L), " 30 ");
  EXPECT_EQ(numberFrame(-32768L), "-32768 ");
}

TEST(NumberFrame, SinglePrecisionShowsAtMostSevenSignificantDigits) {
  // Seven digits is the limit for the plain form: 9999999 still has it, 1e7 needs eight and goes
  // to the exponent form. Negative zero shows no minus sign.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {30.0f, " 30 "},
      {-3.0f, "-3 "},
      {1234567.0f, " 1234567 "},
      {9999999.0f, " 9999999 "},
      {0.5f, " .5 "},
      {-2.25f, "-2.25 "},
      {1.0f / 3.0f, " .3333333 "},
      {123.456789f, " 123.4568 "},
      {1e7f, " 1E+07 "},
      {1e10f, " 1E+10 "},
      {1234567890.0f, " 1.234568E+09 "},
      {-2.5e-8f, "-2.5E-08 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberFrame(c.value), c.text);
  }
}

}  // namespace
}  // namespace mibo
