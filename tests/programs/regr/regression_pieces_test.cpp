// A data file read in pieces on several threads, each piece into a model of its own merged in
// file order, against the same file read in one piece: the same report, figure for figure,
// with missing values, a left-out variable, an empty step and lines passed over at the top;
// and the same first problem, with its line in the whole file.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RegressionReport.h"
#include "RunControlFile.h"
#include "SameFigures.h"
#include "formats/ByteSink.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"

namespace mibo::test {
namespace {

template <typename T>
std::string reportOf(const regr::RegressionResult<T>& result) {
  formats::StringSink sink;
  formats::ReportWriter out(sink);
  regr::writeRegressionReport(out, result, "Data File: x.dat");
  return sink.text();
}

// Pieces of each size on one thread and on three; by default from a byte (a piece of no
// whole line) to several hundred rows.
std::vector<formats::PieceSettings> piecesToTry(const std::vector<std::uint64_t>& sizes = {
                                                    1, 7, 64, 333, 1000, 8192}) {
  std::vector<formats::PieceSettings> all;
  for (const std::uint64_t size : sizes)
    for (const unsigned threads : {1U, 3U}) all.push_back(tinyPieces(size, threads));
  return all;
}

std::string traceOf(const formats::PieceSettings& settings) {
  return "pieces of " + std::to_string(settings.pieceSize) + " bytes, threads " +
         std::to_string(settings.mostThreads);
}

// The largest relative difference of a figure, one piece against many, over every case of a
// test, printed at its end.
struct Largest {
  double figure = 0;
  double p = 0;
  template <typename T>
  void take(const SameFigures<T>& same) {
    figure = std::max(figure, same.largest);
    p = std::max(p, same.largestP);
  }
  void print(const char* what) const {
    std::printf("%s: largest relative difference of a figure %.3g, of a p %.3g\n", what, figure, p);
  }
};

template <typename T>
Largest checkControlFile(const std::string& control, bool sameReport,
                         const std::vector<formats::PieceSettings>& tries = piecesToTry()) {
  const regr::RegressionResult<T> whole = regressionOfControlFile<T>(control);
  const std::string report = reportOf(whole);
  Largest largest;
  for (const formats::PieceSettings& settings : tries) {
    SCOPED_TRACE(traceOf(settings));
    const regr::RegressionResult<T> pieced = regressionOfControlFileInPieces<T>(control, settings);
    SameFigures<T> same{piecesTolerance<T>()};
    same.result(pieced, whole);
    largest.take(same);
    if (sameReport) {
      EXPECT_EQ(reportOf(pieced), report);
    }
  }
  return largest;
}

TEST(RegressionPieces, ReferenceCasesGiveTheReportOfOnePieceByteForByte) {
  const std::string folder = std::string(MIBO_REFERENCE_DIR) + "/regr/";
  for (const char* name : {"hier3", "emptystep"}) {
    SCOPED_TRACE(name);
    checkControlFile<double>(folder + name + ".ctl", true);
    checkControlFile<float>(folder + name + ".ctl", true);
  }
}

// 3000 rows of six variables on levels far from zero, two lines of titles passed over, a
// valid range that leaves some rows out and a variable the others explain.
void writeLargerCase(const ScratchFolder& folder) {
  std::string rows = "Larger case\nsix columns\n";
  unsigned long long state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * 0x1.0p-53;
  };
  char line[200];
  for (int i = 0; i < 3000; ++i) {
    const double a = 1e4 + 100 * next();
    const double b = next() * 10 - 5;
    const double c = 300 + next();
    const double e = next();
    const double y = 12 + 0.02 * a + 1.5 * b - 3 * c + e + next();
    std::snprintf(line, sizeof line, "%.9g, %.9g, %.9g, %.9g, %.9g, %.9g%s", y, a, b, c, a + 2 * b,
                  i % 97 == 5 ? -1.0 : e, i % 2 ? "\r\n" : "\n");
    rows += line;
  }
  folder.write("large.dat", rows);
  folder.write("large.ctl",
               "LARGE.OUT\nLarger case\nEND\nANALYSIS REGRESSION\nVARIABLES 6\nDEPENDENT 1\n"
               "STEP 2 3\nSTEP 4 5\nSTEP 6\nSKIP 2\nMISSING 6 0 1\nDATA large.dat\n");
}

TEST(RegressionPieces, ALargerFileGivesTheFiguresOfOnePiece) {
  ScratchFolder folder;
  writeLargerCase(folder);
  // Pieces of some 50 rows, then of some 600.
  const std::vector<formats::PieceSettings> tries = piecesToTry({4096, 50000});
  checkControlFile<double>(folder.file("large.ctl"), true, tries).print("REGR8, 3000 rows");
  checkControlFile<float>(folder.file("large.ctl"), false, tries).print("REGR4, 3000 rows");
}

// The problem that ends a read of these rows, in a data file of its own after two lines
// passed over at its top: in one piece, or in pieces as `settings` say.
template <typename T>
std::string firstProblemOf(const std::string& rows, const formats::PieceSettings* settings) {
  ScratchFolder folder;
  folder.write("bad.dat", "title\n\n" + rows);
  folder.write("bad.ctl",
               "BAD.OUT\nBad rows\nEND\nANALYSIS REGRESSION\nVARIABLES 3\nDEPENDENT 1\n"
               "STEP 2 3\nSKIP 2\nDATA bad.dat\n");
  try {
    if (settings)
      regressionOfControlFileInPieces<T>(folder.file("bad.ctl"), *settings);
    else
      regressionOfControlFile<T>(folder.file("bad.ctl"));
  } catch (const formats::FormatError& error) {
    return error.what();
  }
  return "no problem";
}

TEST(RegressionPieces, TellTheFirstProblemOfTheFileWithItsLineAsOnePieceDoes) {
  std::string rows;
  for (int row = 1; row <= 40; ++row) {
    rows += std::to_string(row % 7) + " " +
            (row == 23 ? std::string("2x") : std::to_string(row % 3 + 1)) + " " +
            (row == 31 ? std::string("4e38") : std::to_string(row % 5)) + "\r\n";
  }
  const std::string notNumber = "bad.dat, line 25, column 3: \"2x\" is not a number (value 2)";
  const std::string beyond =
      "bad.dat, line 33, column 5: \"4e38\" is beyond the range of numbers in single precision "
      "(value 3)";
  EXPECT_EQ(firstProblemOf<double>(rows, nullptr), notNumber);
  std::string later = rows;
  later.replace(later.find("2x"), 2, "2 ");
  EXPECT_EQ(firstProblemOf<float>(later, nullptr), beyond);
  for (const formats::PieceSettings& settings : piecesToTry()) {
    SCOPED_TRACE(traceOf(settings));
    EXPECT_EQ(firstProblemOf<double>(rows, &settings), notNumber);
    EXPECT_EQ(firstProblemOf<float>(rows, &settings), notNumber);
    EXPECT_EQ(firstProblemOf<float>(later, &settings), beyond);
    EXPECT_EQ(firstProblemOf<double>(later, &settings), "no problem");
  }
}

// Data that allow no regression, the data file read in pieces: told in the words of one
// piece, with no piece at all when the lines passed over are the whole file.
TEST(RegressionPieces, DataThatAllowNoRegressionAreToldAsInOnePiece) {
  struct Refused {
    const char* rows;
    const char* message;
  };
  const Refused cases[] = {
      {"title\n5 1\n5 2\n5 3\n",
       "The dependent variable y has the same value in every row used: there is nothing to "
       "explain."},
      {"title\n1 1\n\n2 2\n",
       "Only 2 rows could be used for 1 variable and the constant: a regression needs more "
       "rows than that."},
      {"title\n-1 1\n2 -1\n", "No row has a valid value in every variable used (2 rows read)."},
      {"title\n", "No row has a valid value in every variable used (0 rows read)."},
      {"", "No row has a valid value in every variable used (0 rows read)."},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.rows);
    ScratchFolder folder;
    folder.write("r.dat", c.rows);
    folder.write("r.ctl",
                 "R.OUT\nEND\nANALYSIS REGRESSION\nVARIABLES 2\nNAMES y x\nDEPENDENT y\n"
                 "STEP x\nMISSING y 0 10\nMISSING x 0 10\nSKIP 1\nDATA r.dat\n");
    for (const formats::PieceSettings& settings : piecesToTry({1, 5})) {
      try {
        (void)regressionOfControlFileInPieces<double>(folder.file("r.ctl"), settings);
        ADD_FAILURE() << c.message;
      } catch (const regr::RegressionError& error) {
        EXPECT_STREQ(error.what(), c.message);
      }
    }
  }
}

}  // namespace
}  // namespace mibo::test
