/*
 * Checks DataReader, which takes rows of numbers from a line source according to a DataLayout:
 * lines to skip, values per row and valid ranges by column. Each call of next moves to the
 * following row and replaces what values, text, position and isMissing report, so these are asked
 * only after next has returned true. A bad row ends the reading with a FormatError that gives its
 * place, while a layout that cannot fit a row is refused in the constructor. The optional list of
 * used columns limits which values are converted, not which are checked.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/ControlSection.h"
#include "formats/DataReader.h"

namespace mibo::formats {
namespace {

using ::testing::ElementsAre;

// Each row as its values, a missing one written as "-".
std::vector<std::string> rowsOf(const std::string& text, const DataLayout& layout) {
  StringLineSource source(text, "data.dat");
  DataReader reader(source, layout);
  std::vector<std::string> rows;
  while (reader.next()) {
    std::string row;
    for (std::size_t i = 0; i < reader.values().size(); ++i) {
      if (!row.empty()) row += ' ';
      // Indexes here count from 0, while the columns in a layout count from 1: isMissing(0)
      // answers for the range of column 1.
      row += reader.isMissing(i) ? "-" : testing::PrintToString(reader.values()[i]);
    }
    rows.push_back(row);
  }
  return rows;
}

// The layout is written as skipped lines, values per row, then ranges as column, lowest and
// highest.
struct GoodData {
  std::string text;
  DataLayout layout;
  std::vector<std::string> rows;
};

TEST(DataReader, ReadsRowsSeparatedByBlanksTabsOrCommas) {
  // Both bounds of a range are valid: with 0 to 10, the value 10 is kept and 10.5 is missing.
  // Where a column has two ranges, a value must lie in both, so with 0 to 6 and 6 to 9 only 6
  // remains. Skipped lines may hold anything, and skipping more lines than there are gives no rows
  // and no error.
  const std::vector<GoodData> cases = {
      {"", {0, 2, {}}, {}},
      {"1 2\n3 4\n", {0, 2, {}}, {"1 2", "3 4"}},
      {"1\t2\r\n  3 ,4  \r\n5,6", {0, 2, {}}, {"1 2", "3 4", "5 6"}},
      {"\n1 2\n   \n\t\n3 4\n\n", {0, 2, {}}, {"1 2", "3 4"}},
      {"-1.5e2 +.25\n-0 5.\n", {0, 2, {}}, {"-150 0.25", "-0 5"}},
      {"name, age\nnot data at all\n7 8\n", {2, 2, {}}, {"7 8"}},
      {"only a title\n", {3, 1, {}}, {}},
      {"1 5\n0 10\n-1 10.5\n99 -1\n",
       {0, 2, {{1, 0, 99}, {2, 0, 10}}},
       {"1 5", "0 10", "- -", "99 -"}},
      {"5\n6\n7\n", {0, 1, {{1, 0, 6}, {1, 6, 9}}}, {"-", "6", "-"}},
  };
  for (const GoodData& c : cases) {
    EXPECT_EQ(rowsOf(c.text, c.layout), c.rows) << "data:\n" << c.text;
  }
}

struct BadData {
  std::string text;
  DataLayout layout;
  std::string problem;
};

TEST(DataReader, NamesTheLineAndColumnOfABadValue) {
  // The column points at the word at fault, or at the place where a value was expected. For "1,,2"
  // that is the second comma, column 3; for a row that ends too soon it is one past its last
  // character, so "3" alone gives column 2. Blank and skipped lines still count in the line
  // number. A very long word is cut in the message.
  const std::vector<BadData> cases = {
      {"1 2\n3 x\n", {0, 2, {}}, "data.dat, line 2, column 3: \"x\" is not a number (value 2)"},
      {"1 2 3\n",
       {0, 2, {}},
       "data.dat, line 1, column 5: the row has more than the 2 values expected (value 3)"},
      {"1 2\n\n3\n",
       {0, 2, {}},
       "data.dat, line 3, column 2: the row has 1 value where 2 are expected"},
      {"1,,2\n",
       {0, 3, {}},
       "data.dat, line 1, column 3: a value is missing after the comma (value 2)"},
      {"1, ,2\n",
       {0, 3, {}},
       "data.dat, line 1, column 4: a value is missing after the comma (value 2)"},
      {" ,1,2\n",
       {0, 3, {}},
       "data.dat, line 1, column 2: a value is missing before the comma (value 1)"},
      {"1,2,\n",
       {0, 3, {}},
       "data.dat, line 1, column 5: a value is missing after the comma (value 3)"},
      {"1 nan\n", {0, 2, {}}, "data.dat, line 1, column 3: \"nan\" is not a number (value 2)"},
      {"inf 1\n", {0, 2, {}}, "data.dat, line 1, column 1: \"inf\" is not a number (value 1)"},
      {"0x1A 1\n", {0, 2, {}}, "data.dat, line 1, column 1: \"0x1A\" is not a number (value 1)"},
      {"1 2;3\n", {0, 3, {}}, "data.dat, line 1, column 3: \"2;3\" is not a number (value 2)"},
      {"2 -1e400\n",
       {0, 2, {}},
       "data.dat, line 1, column 3: \"-1e400\" is beyond the range of numbers (value 2)"},
      {"1 " + std::string(40, '7') + "x\n",
       {0, 2, {}},
       "data.dat, line 1, column 3: \"777777777777777777777777...\" is not a number (value 2)"},
      {"title\nskipped\n1 2\nthree 4\n",
       {2, 2, {}},
       "data.dat, line 4, column 1: \"three\" is not a number (value 1)"},
  };
  for (const BadData& c : cases) {
    // Every value converted, and only the first (the others checked): the same problem.
    for (const std::vector<int>& used : {std::vector<int>{}, std::vector<int>{1}}) {
      StringLineSource source(c.text, "data.dat");
      DataReader reader(source, c.layout, used);
      try {
        // The body is empty because reading alone must throw, sometimes only after good rows have
        // passed.
        while (reader.next()) {
        }
        ADD_FAILURE() << "no problem found in:\n" << c.text;
      } catch (const FormatError& error) {
        // The expected text is a std::string, so this compares contents and not pointers.
        EXPECT_EQ(error.what(), c.problem);
      }
    }
  }
}

TEST(DataReader, ConvertsOnlyTheColumnsUsedAndThoseWithARange) {
  StringLineSource source("1 2.5 3 4e1\n-5 6 7 8\n", "data.dat");
  const std::vector<int> used = {2};
  // Column 2 is asked for and column 4 has a range, so both are converted; columns 1 and 3 stay 0.
  DataReader reader(source, {0, 4, {{4, 0, 10}}}, used);
  ASSERT_TRUE(reader.next());
  // The value 40 lies outside 0 to 10 and is still stored, so a caller has to ask isMissing before
  // using a value.
  EXPECT_THAT(reader.values(), ElementsAre(0, 2.5, 0, 40));
  EXPECT_TRUE(reader.isMissing(3));
  EXPECT_FALSE(reader.isMissing(0));
  // The text of a column is there even when its number was not converted.
  EXPECT_EQ(reader.text(2), "3");
  ASSERT_TRUE(reader.next());
  EXPECT_THAT(reader.values(), ElementsAre(0, 6, 0, 8));
  EXPECT_THROW(DataReader(source, {0, 2, {}}, std::vector<int>{3}), std::invalid_argument);
}

TEST(DataReader, ReadsEveryRowIntoTheSameStorage) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += std::to_string(i) + "," + std::to_string(-i) + "\n";
  StringLineSource source(text, "data.dat");
  DataReader reader(source, {0, 2, {}});
  ASSERT_TRUE(reader.next());
  // The address is kept to show that later rows overwrite the same storage. A caller who needs an
  // earlier row must copy it before the next call.
  const double* storage = reader.values().data();
  // The first row, "0,0", is read before the loop and adds nothing to the sum, but it does count,
  // so rows starts at 1. Each row adds i + -i = 0, exact in a double.
  double sum = 0;
  long rows = 1;
  while (reader.next()) {
    EXPECT_EQ(reader.values().data(), storage);
    sum += reader.values()[0] + reader.values()[1];
    ++rows;
  }
  EXPECT_EQ(rows, 5000);
  EXPECT_EQ(reader.rowsRead(), 5000);
  EXPECT_EQ(sum, 0);
}

TEST(DataReader, GivesEachValueAsWrittenForExactDigits) {
  StringLineSource source("skipped\n 10000000.1\t-2.50E+01 , 7\n\n3 4 5\n", "data.dat");
  // The 7 in column 3 is above the range and so missing, yet its text can still be read.
  DataReader reader(source, {1, 3, {{3, 0, 5}}});
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.text(0), "10000000.1");
  EXPECT_EQ(reader.text(1), "-2.50E+01");
  EXPECT_EQ(reader.text(2), "7");
  EXPECT_TRUE(reader.isMissing(2));
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.text(0), "3");
  EXPECT_EQ(reader.text(2), "5");
}

TEST(DataReader, ReadsTheRowsThatFollowTheSectionWithTheControlFilesLineNumbers) {
  StringLineSource source(
      "ANALYSIS REGRESSION\nVARIABLES 2\nDEPENDENT 1\nSTEP 2\nMISSING 2 0 9\nSKIP 1\nDATA\n"
      "y x\n1 2\n3 10\n5 six\n",
      "study.ctl", 4);
  SectionReading reading = readControlSection(source);
  ASSERT_THAT(reading.problems, ElementsAre());
  const ControlSection& section = reading.section;
  DataReader reader(source, dataLayoutOf(section));
  ASSERT_TRUE(reader.next());
  EXPECT_THAT(reader.values(), ElementsAre(1, 2));
  EXPECT_EQ(reader.lineNumber(), 13);
  ASSERT_TRUE(reader.next());
  // The 10 is above the highest valid value 9 that the section's MISSING gives for column 2, so
  // dataLayoutOf has carried the range over.
  EXPECT_TRUE(reader.isMissing(1));
  EXPECT_FALSE(reader.isMissing(0));
  try {
    reader.next();
    ADD_FAILURE() << "a word was read as a number";
  } catch (const FormatError& error) {
    // Both sides are C strings, which EXPECT_EQ would compare by address.
    EXPECT_STREQ(error.what(), "study.ctl, line 15, column 3: \"six\" is not a number (value 2)");
  }
}

// The values as written, so that a reader can take them as exact decimal differences, and
// where each starts, so that a problem with one can name its column.
TEST(DataReader, GivesEachValueAsWrittenAndWhereItStarts) {
  StringLineSource source("\n  1000000000000.40 ,\t-2.5e3\n7 8\n", "data.dat");
  DataReader reader(source, {0, 2, {}});
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.text(0), "1000000000000.40");
  EXPECT_EQ(reader.position(0), 3);
  EXPECT_EQ(reader.text(1), "-2.5e3");
  // Positions count from 1, and a tab counts as one character: the first value fills columns 3 to
  // 18, then come a blank, the comma and the tab, so the second starts at 22.
  EXPECT_EQ(reader.position(1), 22);
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.text(1), "8");
  EXPECT_EQ(reader.position(1), 3);
}

TEST(DataReader, RefusesALayoutWithoutValuesOrWithARangeBeyondThem) {
  StringLineSource source("1\n");
  EXPECT_THROW(DataReader(source, {0, 0, {}}), std::invalid_argument);
  EXPECT_THROW(DataReader(source, {0, 2, {{3, 0, 1}}}), std::invalid_argument);
  // Column 0 is refused as well as one beyond the row, because columns count from 1.
  EXPECT_THROW(DataReader(source, {0, 2, {{0, 0, 1}}}), std::invalid_argument);
  EXPECT_THROW(DataReader(source, {0, 2, {}}, std::vector<int>{0}), std::invalid_argument);
}

}  // namespace
}  // namespace mibo::formats
