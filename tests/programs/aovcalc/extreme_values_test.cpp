// AOVCALC on columns of numbers that cannot be and numbers at the ends of the range of
// doubles, as the dependent variable and as a covariate of a design of two groups of three
// subjects: refused with the line and column, told in words, or reported without a figure
// that is no number.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "AovRun.h"
#include "programs/ExtremeValues.h"

namespace mibo::test {
namespace {

// The control file's lines before the rows: the output, END, then the section.
constexpr long linesBeforeRows = 7;

const char* const others[] = {"2.5", "1", "4", "3.5", "7", "5"};

std::string controlFileOf(const ExtremeColumn& column, bool covariate) {
  std::string text = "A.OUT\nEND\nANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 3\nCOVARIATES " +
                     std::string(covariate ? "1" : "0") + "\nDATA\n";
  for (std::size_t row = 0; row < column.values.size(); ++row) {
    text += covariate ? std::string(others[row]) + " " + column.values[row] + "\n"
                      : column.values[row] + "\n";
  }
  return text;
}

TEST(AovcalcExtremeValues, AreRefusedWhereTheyStandOrComputedWithoutNonNumbers) {
  std::vector<ExtremeColumn> columns = extremeColumns();
  // Differences from the first row's value beyond the range of doubles.
  columns.push_back({"values too far apart",
                     {"1.7e308", "-1.7e308", "0", "1", "2", "3"},
                     1,
                     "\"-1.7e308\" lies too far from the first row's \"1.7e308\" for the "
                     "analysis"});
  for (const ExtremeColumn& column : columns) {
    for (const bool covariate : {false, true}) {
      SCOPED_TRACE(std::string(column.name) + (covariate ? ", a covariate" : ", the dependent"));
      ScratchFolder folder;
      const std::string path = folder.write("A.CTL", controlFileOf(column, covariate));
      std::variant<std::string, formats::Problem> run;
      try {
        run = runControlFile(path);
      } catch (const std::exception& error) {
        ADD_FAILURE() << "not a problem of the file: " << error.what();
        continue;
      }
      if (const auto* report = std::get_if<std::string>(&run)) {
        EXPECT_EQ(column.refusedRow, -1) << "computed:\n" << *report;
        EXPECT_TRUE(printsOnlyNumbers(*report)) << *report;
        continue;
      }
      const formats::Problem& problem = std::get<formats::Problem>(run);
      if (column.refusedRow == -1) {
        EXPECT_TRUE(printsOnlyNumbers(problem.message)) << problem.message;
        // Data the analysis cannot take, told in words (a covariate of equal values).
        EXPECT_EQ(problem.line, 0) << problem.message;
        continue;
      }
      EXPECT_EQ(problem.line, linesBeforeRows + column.refusedRow + 1) << problem.message;
      const std::size_t before = std::string(others[column.refusedRow]).size() + 1;
      EXPECT_EQ(problem.column, covariate ? static_cast<int>(before) + 1 : 1) << problem.message;
      EXPECT_NE(problem.message.find(column.refusal), std::string::npos) << problem.message;
    }
  }
}

}  // namespace
}  // namespace mibo::test
