#pragma once

// Numbers that cannot be, and numbers at the ends of the range of doubles, as a column of six
// values that each program's test turns into its own data: a value that is no number or lies
// beyond the range of doubles is refused with its line and column; every other column is
// computed, or its figures that have no value told in words, and never printed as "nan",
// "inf" or "-0".

#include <string>
#include <vector>

namespace mibo::test {

struct ExtremeColumn {
  const char* name;
  std::vector<std::string> values;  // six, one a row
  int refusedRow;                   // from 0; -1 where the column is computed
  const char* refusal;              // a part of the message
};

inline std::string digits(char digit, int count) {
  return std::string(static_cast<std::size_t>(count), digit);
}

inline const std::vector<ExtremeColumn>& extremeColumns() {
  static const std::vector<ExtremeColumn> columns = {
      {"nan", {"1", "2", "nan", "4", "5", "6"}, 2, "\"nan\" is not a number"},
      {"NaN", {"NaN", "2", "3", "4", "5", "6"}, 0, "\"NaN\" is not a number"},
      {"inf", {"1", "2", "3", "inf", "5", "6"}, 3, "\"inf\" is not a number"},
      {"-Infinity", {"1", "2", "3", "4", "5", "-Infinity"}, 5, "\"-Infinity\" is not a number"},
      {"hexadecimal", {"1", "0x1p3", "3", "4", "5", "6"}, 1, "\"0x1p3\" is not a number"},
      {"1e400", {"1", "1e400", "3", "4", "5", "6"}, 1, "\"1e400\" is beyond the range of numbers"},
      {"-1e400", {"1", "2", "3", "4", "-1e400", "6"}, 4, "\"-1e400\" is beyond the range"},
      {"400 digits",
       {"1", "2", "3", digits('7', 400), "5", "6"},
       3,
       "\"777777777777777777777777...\" is beyond the range of numbers"},
      {"300 digits", {digits('9', 300), "1" + digits('0', 299), "3", "4", "5", "6"}, -1, ""},
      {"zeros of both signs", {"-0", "0", "-0.0", "1", "2", "-0e5"}, -1, ""},
      {"1e300 throughout", {"1e300", "1e300", "1e300", "1e300", "1e300", "1e300"}, -1, ""},
      {"1e300 of both signs", {"1e300", "-1e300", "1e300", "-1e300", "1e300", "-1e300"}, -1, ""},
      {"the largest doubles",
       {"0", "-1.7e308", "1.7976931348623157e308", "-1e308", "1", "2"},
       -1,
       ""},
      {"values below the smallest double",
       {"4.9e-324", "-1e-320", "1e-400", "2.2e-308", "-4.9e-324", "1e-310"},
       -1,
       ""},
      {"one huge value among small ones", {"1", "2", "3", "1e305", "5", "6"}, -1, ""},
  };
  return columns;
}

// Whether a report prints a figure that is no number.
inline bool printsOnlyNumbers(const std::string& text) {
  for (const char* word : {"nan", "NaN", "NAN", "inf", "Inf", "INF", " -0 ", " -0\r", "-0.0 "}) {
    if (text.find(word) != std::string::npos) return false;
  }
  return true;
}

}  // namespace mibo::test
