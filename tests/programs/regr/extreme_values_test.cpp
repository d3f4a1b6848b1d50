// REGR4 and REGR8 on columns of numbers that cannot be and numbers at the ends of the range
// of doubles, as the dependent variable and as the one entered: refused with the line and
// column, told in words, or reported without a figure that is no number.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "RegressionReport.h"
#include "RunControlFile.h"
#include "formats/ByteSink.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"
#include "programs/ExtremeValues.h"

namespace mibo::test {
namespace {

// The control file's lines before the rows: the output, END, then the section.
constexpr long linesBeforeRows = 7;

std::string controlFileOf(const ExtremeColumn& column, int dependent) {
  std::string text = "R.OUT\nEND\nANALYSIS REGRESSION\nVARIABLES 2\nDEPENDENT " +
                     std::to_string(dependent) + "\nSTEP " + std::to_string(3 - dependent) +
                     "\nDATA\n";
  const char* others[] = {"2.5", "1", "4", "3.5", "7", "5"};
  for (std::size_t row = 0; row < column.values.size(); ++row) {
    text += column.values[row] + " " + others[row] + "\n";
  }
  return text;
}

// The first row whose value single precision cannot hold, or -1.
int beyondSinglePrecision(const ExtremeColumn& column) {
  for (std::size_t row = 0; row < column.values.size(); ++row) {
    if (std::fabs(std::strtod(column.values[row].c_str(), nullptr)) >
        std::numeric_limits<float>::max()) {
      return static_cast<int>(row);
    }
  }
  return -1;
}

template <typename T>
void checkColumn(ExtremeColumn column, int dependent) {
  const bool single = std::is_same_v<T, float>;
  if (single && column.refusedRow == -1 && beyondSinglePrecision(column) != -1) {
    column.refusedRow = beyondSinglePrecision(column);
    column.refusal = "is beyond the range of numbers in single precision";
  }
  ScratchFolder folder;
  folder.write("r.ctl", controlFileOf(column, dependent));
  try {
    const regr::RegressionResult<T> result = regressionOfControlFile<T>(folder.file("r.ctl"));
    formats::StringSink sink;
    formats::ReportWriter out(sink);
    regr::writeRegressionReport(out, result, "Data File: r.ctl");
    EXPECT_EQ(column.refusedRow, -1) << "computed:\n" << sink.text();
    EXPECT_TRUE(printsOnlyNumbers(sink.text())) << sink.text();
  } catch (const formats::FormatError& error) {
    ASSERT_NE(column.refusedRow, -1) << error.what();
    EXPECT_EQ(error.problem().line, linesBeforeRows + column.refusedRow + 1);
    EXPECT_EQ(error.problem().column, 1);
    EXPECT_NE(error.problem().message.find(column.refusal), std::string::npos) << error.what();
  } catch (const regr::RegressionError& error) {
    // Data the regression cannot take, told in words: never for a value that is no number.
    EXPECT_EQ(column.refusedRow, -1) << error.what();
    EXPECT_TRUE(printsOnlyNumbers(error.what())) << error.what();
  }
}

TEST(RegressionExtremeValues, AreRefusedWhereTheyStandOrComputedWithoutNonNumbers) {
  for (const ExtremeColumn& column : extremeColumns()) {
    for (const int dependent : {1, 2}) {
      SCOPED_TRACE(std::string(column.name) + (dependent == 1 ? ", dependent" : ", entered"));
      {
        SCOPED_TRACE("REGR8");
        checkColumn<double>(column, dependent);
      }
      {
        SCOPED_TRACE("REGR4");
        checkColumn<float>(column, dependent);
      }
    }
  }
}

TEST(RegressionExtremeValues, AMillionColumnsAreRefusedInTheControlFile) {
  ScratchFolder folder;
  folder.write("r.ctl",
               "R.OUT\nEND\nANALYSIS REGRESSION\nVARIABLES 1000000\nDEPENDENT 1\nSTEP 2\n"
               "DATA\n1 2\n");
  try {
    (void)regressionOfControlFile<double>(folder.file("r.ctl"));
    ADD_FAILURE() << "computed";
  } catch (const formats::FormatError& error) {
    EXPECT_EQ(formats::describe(error.problem()),
              folder.file("r.ctl") +
                  ", line 4, column 11: VARIABLES must be a whole number of 1 to 100000, not "
                  "\"1000000\"");
  }
}

}  // namespace
}  // namespace mibo::test
