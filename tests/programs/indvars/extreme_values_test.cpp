// INDVARS on columns of numbers that cannot be and numbers at the ends of the range of
// doubles, passed through beside a coded column and coded themselves: refused with the line
// and column, told in words, or written as they stand with a report of numbers only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DummyCoding.h"
#include "DummyReport.h"
#include "formats/ByteSink.h"
#include "formats/ControlSection.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"
#include "programs/ExtremeValues.h"

namespace mibo {
namespace {

formats::ControlSection sectionCoding(int column) {
  formats::StringLineSource source("ANALYSIS DUMMY\nVARIABLES 2\nCODE " + std::to_string(column) +
                                   " EFFECT\nWRITE n.dat\nDATA d.dat\n");
  formats::SectionReading reading = formats::readControlSection(source);
  EXPECT_TRUE(reading.problems.empty());
  return reading.section;
}

TEST(IndvarsExtremeValues, AreRefusedWhereTheyStandOrWrittenAsTheyStand) {
  for (const test::ExtremeColumn& column : test::extremeColumns()) {
    for (const int coded : {1, 2}) {
      SCOPED_TRACE(std::string(column.name) + (coded == 1 ? ", coded" : ", passed through"));
      std::string data;
      for (std::size_t row = 0; row < column.values.size(); ++row) {
        data += column.values[row] + " " + std::to_string(row % 3 + 1) + "\r\n";
      }
      const formats::ControlSection section = sectionCoding(coded);
      try {
        formats::StringLineSource first(data, "d.dat");
        const indvars::DummyPlan plan = indvars::categoriesOf(section, first);
        formats::StringLineSource second(data, "d.dat");
        formats::StringSink written;
        indvars::writeCodedRows(section, plan, second, written);
        EXPECT_EQ(column.refusedRow, -1) << "written";
        // Every value stands in the new file as it stood in the old.
        for (const std::string& value : column.values) {
          EXPECT_NE(written.text().find(value + " "), std::string::npos) << value;
        }
        formats::StringSink report;
        formats::ReportWriter out(report);
        indvars::writeDummyReport(out, plan, "n.dat", section.names);
        EXPECT_TRUE(test::printsOnlyNumbers(report.text())) << report.text();
      } catch (const formats::FormatError& error) {
        if (column.refusedRow == -1) {
          // A coded value that is not a whole number.
          EXPECT_EQ(coded, 1) << error.what();
          EXPECT_EQ(error.problem().column, 1) << error.what();
          EXPECT_NE(error.problem().message.find("must be a whole number"), std::string::npos)
              << error.what();
          continue;
        }
        EXPECT_EQ(error.problem().line, column.refusedRow + 1);
        EXPECT_EQ(error.problem().column, 1);
        EXPECT_NE(error.problem().message.find(column.refusal), std::string::npos) << error.what();
      } catch (const indvars::CodingError& error) {
        EXPECT_EQ(column.refusedRow, -1) << error.what();
        EXPECT_TRUE(test::printsOnlyNumbers(error.what())) << error.what();
      } catch (const std::exception& error) {
        ADD_FAILURE() << "not a problem of the file: " << error.what();
      }
    }
  }
}

}  // namespace
}  // namespace mibo
