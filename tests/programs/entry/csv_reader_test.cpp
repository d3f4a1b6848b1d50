// ENTRY's reader of delimited files where a quoted cell runs over line ends: the cell is kept
// whole, and a quote left open is refused once its record passes the limit, the lines after it
// read on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/CsvReader.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace mibo::entry {
namespace {

std::vector<std::string> cellsOf(const CsvReader& reader) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < reader.cellCount(); ++i) cells.emplace_back(reader.cell(i));
  return cells;
}

TEST(CsvReader, AQuotedCellOverManyLinesIsOneCell) {
  formats::StringLineSource source("\"a\nb\"\"c\n\nd\" x,2\r\n3,\"\"\"\"\n", "S.CSV");
  CsvReader reader(source, Separator::comma);
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.lineNumber(), 1);
  EXPECT_EQ(cellsOf(reader), (std::vector<std::string>{"a\nb\"c\n\nd x", "2"}));
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.lineNumber(), 5);
  EXPECT_EQ(cellsOf(reader), (std::vector<std::string>{"3", "\""}));
  EXPECT_FALSE(reader.next());
}

TEST(CsvReader, AQuoteLeftOpenIsRefusedPastTheLimitAndTheLinesAfterItRead) {
  // 2000 lines of 999 characters after the quote: twice the default limit of 1 MiB.
  std::string text = "a,b\n1,\"open\n";
  for (int line = 0; line < 2000; ++line) text += std::string(999, 'x') + "\n";
  text += "3,4\n";
  formats::StringLineSource source(text, "S.CSV");
  CsvReader reader(source, Separator::comma);
  ASSERT_TRUE(reader.next());
  try {
    reader.next();
    FAIL() << "the open quote was taken";
  } catch (const formats::FormatError& error) {
    EXPECT_EQ(formats::describe(error.problem()),
              "S.CSV, line 2: a quote opened on this line is not closed within 1048576 "
              "characters");
  }
  long lines = 0;
  while (reader.next()) {
    ++lines;
    if (reader.cell(0) == "3") {
      EXPECT_EQ(cellsOf(reader), (std::vector<std::string>{"3", "4"}));
    }
  }
  EXPECT_GT(lines, 0);
  EXPECT_EQ(source.lineNumber(), 2003);
}

TEST(CsvReader, ALimitOfItsOwnBoundsARecord) {
  formats::StringLineSource source("\"ab\ncd\nef\"\n\"ab\ncd\"\n", "S.CSV");
  CsvReader reader(source, Separator::blanks, 7);
  EXPECT_THROW(reader.next(), formats::FormatError);
  // The refused record ended at its third line; the next record is within the limit.
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.lineNumber(), 4);
  EXPECT_EQ(cellsOf(reader), (std::vector<std::string>{"ab\ncd"}));
}

}  // namespace
}  // namespace mibo::entry
