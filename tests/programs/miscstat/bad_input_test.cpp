// What MISCSTAT makes of data it cannot use: a problem in the file stops the report after its
// header with the line and column; a figure that has no value is told in words, never
// printed as a number; a column that does not exist is refused where it is typed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Replies.h"
#include "ReportText.h"
#include "formats/Problem.h"
#include "support/TemporaryFolder.h"

namespace mibo::test {
namespace {

using miscstat::Analysis;
using miscstat::Request;

// Runs small broken or degenerate data through the report and checks what comes back. The tests on
// data write SCORES.DAT into a scratch folder, build a request here, add groups or a valid range
// where needed, and hand it with the file's path to reportOn, which throws a FormatError or
// returns the report's lines and problems. Cells are then found by the label that begins their
// line. The last test needs no file: it gives typed replies straight to the parsers.
Request requestOf(Analysis analysis, int values, std::vector<int> columns) {
  Request request;
  request.analysis = analysis;
  request.dataName = "SCORES.DAT";
  request.layout.values = values;
  request.columns = std::move(columns);
  return request;
}

// Holds one data file at a time: file() writes under the same name on each call.
class DataFolder : public TemporaryFolder {
 public:
  DataFolder() : TemporaryFolder("mibo-miscstat") {}
  std::string file(const std::string& text) {
    write("SCORES.DAT", text);
    return (path / "SCORES.DAT").string();
  }
};

// Plain substrings are searched, so an ordinary word containing such letters fails too. The blank
// after -0 lets -0.5 pass.
bool printsNoNonNumber(const std::string& text) {
  for (const char* word : {"nan", "NaN", "inf", "Inf", "-0 "}) {
    if (text.find(word) != std::string::npos) return false;
  }
  return true;
}

TEST(MiscstatBadInput, AProblemInTheFileNamesItsLineAndColumn) {
  struct Case {
    const char* name;
    const char* data;
    long line;
    int column;
    const char* message;
  };
  // The column counts characters, not values: in "3 x4" the word begins at character 3, and for
  // the short row "5" it is 2, just past the end. Without a data row there is no place to name,
  // hence 0 and 0.
  const Case cases[] = {
      {"a word", "1 2\r\n3 x4\r\n", 2, 3, "\"x4\" is not a number (value 2)"},
      {"a short row", "1 2\r\n3 4\r\n5\r\n", 3, 2, "the row has 1 value where 2 are expected"},
      {"an empty file", "", 0, 0, "the file holds no data rows after the lines skipped"},
      {"blank lines only", "  \r\n\r\n", 0, 0,
       "the file holds no data rows after the lines skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Columns 1 and 2 also serve as the pair of the paired test. The two-group test is left out
    // because requestOf sets no groups.
    for (const Analysis analysis : {Analysis::descriptives, Analysis::correlations,
                                    Analysis::pairedTest, Analysis::frequencies}) {
      DataFolder folder;
      const std::string path = folder.file(c.data);
      try {
        reportOn(path, requestOf(analysis, 2, {1, 2}));
        ADD_FAILURE() << "no problem found";
      } catch (const formats::FormatError& error) {
        EXPECT_EQ(error.problem().file, "SCORES.DAT");
        EXPECT_EQ(error.problem().line, c.line);
        EXPECT_EQ(error.problem().column, c.column);
        EXPECT_EQ(error.problem().message, c.message);
      }
    }
  }
}

TEST(MiscstatBadInput, AConstantColumnHasNoCorrelationToldInWords) {
  DataFolder folder;
  // Column 3 is 3 in all four rows, so its deviations are 0 and a correlation with it would be 0
  // divided by 0.
  const std::string path = folder.file("1 5 3\r\n2 6 3\r\n4 9 3\r\n4 7 3\r\n");
  const WrittenReport report = reportOn(path, requestOf(Analysis::correlations, 3, {1, 2, 3}));
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0],
            "Column 3 has the same value in every valid row: it has no correlation.");
  EXPECT_NE(report.text.find("\r\n" + report.problems[0] + "\r\n"), std::string::npos);
  // Its r and p with every column are words; its n is a count.
  const auto r = cellsAfter(report, "Column 3   r");
  EXPECT_EQ(r, (std::vector<std::string>{"undefined", "undefined", "undefined"}));
  EXPECT_TRUE(printsNoNonNumber(report.text)) << report.text;
}

TEST(MiscstatBadInput, AGroupWithOneValueHasNoTTest) {
  DataFolder folder;
  // Group 1 gets 10, 12 and 11, group 2 just 30. The row of group 3 belongs to neither, so its 40
  // must not be counted.
  const std::string path = folder.file("1 10\r\n1 12\r\n1 11\r\n2 30\r\n3 40\r\n");
  Request request = requestOf(Analysis::groupTest, 2, {2});
  request.groupColumn = 1;
  request.groups[0] = {"1", 1};
  request.groups[1] = {"2", 2};
  const WrittenReport report = reportOn(path, request);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0], "Column 2: group 2 has one valid value; no t-test.");
  EXPECT_EQ(report.text.find("Student"), std::string::npos);
  // The search starts at the column's heading because a label as short as 2 could begin an earlier
  // line. The cells are n, mean, standard deviation and standard error; the last two would divide
  // by n - 1 = 0.
  const auto group2 = cellsAfter(report, "2", lineIndex(report, "Column 2"));
  EXPECT_EQ(group2, (std::vector<std::string>{"1", "30.00000000", "undefined", "undefined"}));
  EXPECT_TRUE(printsNoNonNumber(report.text)) << report.text;
}

TEST(MiscstatBadInput, UndefinedFiguresOfTooFewOrEqualValuesAreWords) {
  DataFolder folder;
  // Column 1 one value (the others missing), column 2 the same value throughout.
  const std::string path = folder.file("7 2\r\n-1 2\r\n-1 2\r\n");
  Request request = requestOf(Analysis::descriptives, 2, {1, 2});
  // Values of column 1 outside 0 to 100 are missing, which leaves the 7 alone.
  request.layout.missing = {{1, 0, 100}};
  const WrittenReport report = reportOn(path, request);
  // Equal values have a standard deviation of exactly 0, which is a figure; skewness divides by it
  // and so has none.
  EXPECT_EQ(cellsAfter(report, "Standard deviation"), (std::vector<std::string>{"undefined", "0"}));
  EXPECT_EQ(cellsAfter(report, "Skewness"), (std::vector<std::string>{"undefined", "undefined"}));
  EXPECT_NE(report.text.find("Column 1 has one valid value"), std::string::npos);
  EXPECT_NE(report.text.find("Column 2 has the same value in every valid row"), std::string::npos);

  // The new request starts without the valid range, so it is set again. Just the first row then
  // has both values.
  request = requestOf(Analysis::pairedTest, 2, {1, 2});
  request.layout.missing = {{1, 0, 100}};
  const WrittenReport paired = reportOn(path, request);
  EXPECT_EQ(cellsAfter(paired, "t"), std::vector<std::string>{"undefined"});
  EXPECT_EQ(paired.problems, std::vector<std::string>{
                                 "Column 1 and Column 2: one row with both values: no t-test."});
  EXPECT_TRUE(printsNoNonNumber(report.text + paired.text));
}

TEST(MiscstatBadInput, ValuesAtTheEndsOfTheRangeOfNumbersFitTheirCells) {
  DataFolder folder;
  // The square of 1.7e308 is beyond the largest double, so plain sums of squares would reach
  // infinity; the tiny values lie below the normal range.
  const std::string path = folder.file("-9e-320 1e308\r\n-1.7e308 2\r\n4.9e-324 -1e-310\r\n");
  for (const Analysis analysis : {Analysis::descriptives, Analysis::correlations,
                                  Analysis::pairedTest, Analysis::frequencies}) {
    const WrittenReport report = reportOn(path, requestOf(analysis, 2, {1, 2}));
    EXPECT_TRUE(printsNoNonNumber(report.text)) << report.text;
  }
  Request request = requestOf(Analysis::groupTest, 2, {2});
  request.groupColumn = 1;
  // The report labels this group by its number, not by the text given here. So close to zero,
  // doubles are whole multiples of about 4.94e-324; the nearest to 9e-320 is 18216 of them,
  // printed as 8.9998998E-320.
  request.groups[0] = {"-9e-320", -9e-320};
  request.groups[1] = {"-1.7e308", -1.7e308};
  const WrittenReport report = reportOn(path, request);
  // Each group's mean is its value, however far apart the groups lie.
  EXPECT_EQ(cellsAfter(report, "-8.9998998E-320", lineIndex(report, "Column 2")),
            (std::vector<std::string>{"1", "1.000000000E+308", "undefined", "undefined"}));
  EXPECT_EQ(cellsAfter(report, "-1.7E+308", lineIndex(report, "Column 2")),
            (std::vector<std::string>{"1", "2.000000000", "undefined", "undefined"}));
  EXPECT_TRUE(printsNoNonNumber(report.text)) << report.text;
}

TEST(MiscstatBadInput, AColumnThatDoesNotExistIsRefusedWhereItIsTyped) {
  struct Case {
    const char* reply;
    const char* problem;
  };
  const Case cases[] = {
      {"2 7", "There is no column 7: a row has 4 values."},
      {"0", "There is no column 0: a row has 4 values."},
      {"2-9", "There is no column 9: a row has 4 values."},
      {"x", "There is no column x: a row has 4 values."},
      {"4-2", "A range of columns goes upwards: 4-2."},
  };
  for (const Case& c : cases) {
    const auto parsed = miscstat::parseColumns(c.reply, 4);
    EXPECT_FALSE(parsed.value) << c.reply;
    EXPECT_EQ(parsed.problem, c.problem) << c.reply;
  }
  // An empty reply and ALL both select each column of the row. Otherwise commas and blanks
  // separate, ranges are spread out, and a repeated column keeps its first place: "3, 1-2 3" gives
  // 3, 1, 2.
  EXPECT_EQ(miscstat::parseColumns("", 3).value, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(miscstat::parseColumns("ALL", 2).value, (std::vector<int>{1, 2}));
  EXPECT_EQ(miscstat::parseColumns("3, 1-2 3", 4).value, (std::vector<int>{3, 1, 2}));
  struct PairCase {
    const char* reply;
    const char* problem;
  };
  const PairCase pairCases[] = {
      {"", "Give two columns for each pair."},
      {"2 3 4", "Give two columns for each pair."},
      {"2 5", "There is no column 5: a row has 4 values."},
      {"2 3 4 4", "A pair needs two different columns: 4 and 4."},
  };
  for (const PairCase& c : pairCases) {
    EXPECT_EQ(miscstat::parsePairs(c.reply, 4).problem, c.problem) << c.reply;
  }
  // The pairs come back as one flat list, two entries each; column 3 may recur here because it
  // stands in different pairs.
  EXPECT_EQ(miscstat::parsePairs("2 3, 3 4", 4).value, (std::vector<int>{2, 3, 3, 4}));
  EXPECT_EQ(miscstat::parseColumn("5", 4).problem, "There is no column 5: a row has 4 values.");
  EXPECT_EQ(miscstat::parseRange("2 7 1", 4).problem,
            "The lowest valid value is above the highest.");
  EXPECT_EQ(miscstat::parseRange("5 0 1", 4).problem, "There is no column 5: a row has 4 values.");
  const auto range = miscstat::parseRange("2, -1.5 100", 4).value;
  ASSERT_TRUE(range);
  EXPECT_EQ(range->column, 2);
  EXPECT_EQ(range->lowest, -1.5);
  EXPECT_EQ(range->highest, 100);
}

}  // namespace
}  // namespace mibo::test
