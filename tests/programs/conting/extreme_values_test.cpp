// CONTING on columns of numbers that cannot be and numbers at the ends of the range of
// doubles, as the row variable and as the layer: refused with the line and column, or
// counted (a value outside its categories is missing) and reported with numbers only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossCounts.h"
#include "CrossReport.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"
#include "programs/ExtremeValues.h"

namespace mibo::test {
namespace {

TEST(ContingExtremeValues, AreRefusedWhereTheyStandOrCountedWithNumbersOnly) {
  for (const ExtremeColumn& column : extremeColumns()) {
    for (const bool layered : {false, true}) {
      SCOPED_TRACE(std::string(column.name) + (layered ? ", the layer" : ", the rows"));
      // The extreme column first; then two whole-number variables.
      std::string data;
      for (std::size_t row = 0; row < column.values.size(); ++row) {
        data += column.values[row] + " " + std::to_string(row % 2 + 1) + " " +
                std::to_string(row % 3 + 1) + "\r\n";
      }
      conting::CrossLayout layout;
      layout.values = 3;
      layout.row = layered ? conting::CrossVariable{2, 1, 2} : conting::CrossVariable{1, -1, 2};
      layout.column = {3, 1, 3};
      if (layered) layout.layer = conting::CrossVariable{1, 0, 2};
      formats::StringLineSource source(data, "CROSS.DAT");
      try {
        const conting::CrossCounts counts = conting::countRows(source, layout);
        EXPECT_EQ(column.refusedRow, -1) << "counted";
        const std::string nothing = conting::nothingToCountProblem(counts);
        if (!nothing.empty()) {
          EXPECT_TRUE(printsOnlyNumbers(nothing)) << nothing;
          continue;
        }
        formats::StringSink sink;
        formats::ReportWriter out(sink);
        conting::writeCrossReport(out, counts);
        EXPECT_TRUE(printsOnlyNumbers(sink.text())) << sink.text();
      } catch (const formats::FormatError& error) {
        ASSERT_NE(column.refusedRow, -1) << error.what();
        EXPECT_EQ(error.problem().line, column.refusedRow + 1);
        EXPECT_EQ(error.problem().column, 1);
        EXPECT_NE(error.problem().message.find(column.refusal), std::string::npos) << error.what();
      } catch (const std::exception& error) {
        ADD_FAILURE() << "not a problem of the file: " << error.what();
      }
    }
  }
}

}  // namespace
}  // namespace mibo::test
