// The crosstabulation of a file read in pieces on several threads is the one of the file read
// in one piece, byte for byte in the report; a bad row is told as one piece tells it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContingCase.h"
#include "CrossCounts.h"
#include "CrossReport.h"
#include "TempDataFile.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/PieceRunner.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"

namespace mibo::test {
namespace {

std::string reportOf(const conting::CrossCounts& counts) {
  formats::StringSink sink;
  formats::ReportWriter writer(sink);
  conting::writeCrossReport(writer, counts);
  return sink.text();
}

// Pieces of every size from one byte to whole lines of the cases, on one thread or three.
std::vector<formats::PieceSettings> piecesToTry() {
  std::vector<formats::PieceSettings> all;
  for (const std::uint64_t size : {1, 2, 3, 5, 8, 13, 64, 100, 1000}) {
    for (const unsigned threads : {1U, 3U}) {
      formats::PieceSettings settings;
      settings.pieceSize = size;
      settings.leastPieced = 0;
      settings.mostThreads = threads;
      all.push_back(settings);
    }
  }
  return all;
}

class CrossPieces : public ::testing::TestWithParam<const char*> {};

TEST_P(CrossPieces, GiveTheReportOfOnePieceByteForByte) {
  const std::string base = std::string(MIBO_REFERENCE_DIR) + "/conting/" + GetParam();
  const conting::CrossLayout layout = layoutOf(readReferenceFigures(base + ".expected"));
  const std::string data = readText(base + ".dat");
  formats::StringLineSource source(data, GetParam());
  const std::string once = reportOf(conting::countRows(source, layout));
  // The data after the header of a control file, as the shell may leave it.
  const std::string header = "TITLE\nEND\n";
  for (const formats::PieceSettings& settings : piecesToTry()) {
    SCOPED_TRACE("pieces of " + std::to_string(settings.pieceSize) + ", threads " +
                 std::to_string(settings.mostThreads));
    TempDataFile file(header + data, header.size());
    EXPECT_EQ(reportOf(conting::countFile({file.fd(), GetParam(), 2, 0}, layout, settings)), once);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossPieces,
                         ::testing::Values("t2x2", "t2x5", "t4x3layer", "empty", "small", "sparse",
                                           "layer2x2"));

TEST(CrossPieces, TellTheFirstBadRowAsOnePieceDoes) {
  std::string data;
  for (int row = 1; row <= 40; ++row) {
    data += std::to_string(row % 2 + 1) + " " +
            (row == 23 ? std::string("2x") : std::to_string(row % 3 + 1)) + " " +
            (row == 31 ? std::string("1e999") : std::string("7.5")) + "\r\n";
  }
  conting::CrossLayout layout;
  layout.values = 3;
  layout.row = {1, 1, 2};
  layout.column = {2, 1, 3};
  const std::string problem = "CROSS.DAT, line 25, column 3: \"2x\" is not a number (value 2)";
  for (const formats::PieceSettings& settings : piecesToTry()) {
    SCOPED_TRACE("pieces of " + std::to_string(settings.pieceSize));
    TempDataFile file("A\nEND\n" + data, 6);
    try {
      conting::countFile({file.fd(), "CROSS.DAT", 2, 0}, layout, settings);
      ADD_FAILURE() << "counted";
    } catch (const formats::FormatError& error) {
      EXPECT_EQ(error.what(), problem);
    }
  }
  // The value 3, not used by the table, is only checked, and refused as one piece does.
  data.replace(data.find("2x"), 2, "2 ");
  TempDataFile file(data);
  formats::PieceSettings settings;
  settings.pieceSize = 16;
  settings.leastPieced = 0;
  try {
    conting::countFile({file.fd(), "CROSS.DAT", 0, 0}, layout, settings);
    ADD_FAILURE() << "counted";
  } catch (const formats::FormatError& error) {
    EXPECT_STREQ(
        error.what(),
        "CROSS.DAT, line 31, column 5: \"1e999\" is beyond the range of numbers (value 3)");
  }
}

}  // namespace
}  // namespace mibo::test
