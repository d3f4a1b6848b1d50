// Reading in pieces gives exactly what one piece gives: the rows, their values and where
// each starts, and the first problem with its line in the whole file. Each file is read at
// every piece size from one byte to past its end, on one thread and on several.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempDataFile.h"
#include "formats/DataReader.h"
#include "formats/PieceLayout.h"
#include "formats/PieceRunner.h"
#include "formats/Problem.h"

namespace mibo::formats {
namespace {

using test::TempDataFile;

// The rows read, each as its values and their positions, or the problem that ended the
// reading (the rows then left out: a reading that fails gives nothing else).
struct Reading {
  std::vector<std::string> rows;
  std::string problem;
  // Compares rows and problem together, so one EXPECT_EQ covers a whole reading.
  bool operator==(const Reading&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it to show a Reading when
// a comparison fails.
void PrintTo(const Reading& reading, std::ostream* out) {
  for (const std::string& row : reading.rows) *out << row << "; ";
  *out << reading.problem;
}

// Writes a row as value@position, with "-" after a missing value and blanks between. Two readings
// are therefore equal only if the values, their positions and their missing marks all agree.
void addRow(std::vector<std::string>& rows, const DataReader& reader) {
  std::string row;
  for (std::size_t i = 0; i < reader.values().size(); ++i) {
    row += std::string(i == 0 ? "" : " ") + std::to_string(reader.values()[i]) + "@" +
           std::to_string(reader.position(i)) + (reader.isMissing(i) ? "-" : "");
  }
  rows.push_back(row);
}

// A case: the bytes of a control file before the rows (its lines counted), the rows, the
// layout, and the longest line.
struct DataCase {
  const char* name;
  // Never parsed here: it moves the place where the rows start in the file and adds to the line
  // numbers.
  std::string before;
  std::string text;
  DataLayout layout;
  std::size_t lineLimit = LineSource::defaultLineLimit;
};

// Counts LF characters, so a CR LF counts once: "TITLE\r\nEND\r\n" has 2 lines.
long linesOf(const std::string& text) {
  return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// As the one-piece reader reads it from a text.
Reading readAtOnce(const DataCase& c) {
  Reading reading;
  // The text before the rows is left out and just its line count is passed, so that the numbers in
  // problems match those of the reading from a file.
  StringLineSource source(c.text, "data.dat", linesOf(c.before), c.lineLimit);
  DataReader reader(source, c.layout);
  try {
    while (reader.next()) addRow(reading.rows, reader);
  } catch (const FormatError& error) {
    // Drops the rows gathered so far. How many were read before the problem may differ between the
    // two ways of reading and must not decide the comparison.
    reading = {{}, error.what()};
  }
  return reading;
}

// Read from a file standing after `before`, in pieces of `settings`.
Reading readInPiecesOf(const DataCase& c, const PieceSettings& settings) {
  TempDataFile file(c.before + c.text, c.before.size());
  DataLayout layout = c.layout;
  // The lines to skip go to readInPieces() through PieceInput, for the file as a whole. Left in
  // the layout, they would be skipped again by the reader of each piece.
  layout.skip = 0;
  Reading reading;
  try {
    readInPieces<std::vector<std::string>>(
        PieceInput{file.fd(), "data.dat", linesOf(c.before), c.layout.skip}, settings,
        [&layout](PieceReading& piece) {
          // The rows are local to the call, because pieces may be read on several threads at once.
          // The function below then joins the parts, and the comparison holds only if it gets them
          // in file order.
          std::vector<std::string> rows;
          DataReader reader(piece.lines, layout);
          while (reader.next()) addRow(rows, reader);
          return rows;
        },
        [&reading](std::vector<std::string>&& rows) {
          reading.rows.insert(reading.rows.end(), rows.begin(), rows.end());
        });
  } catch (const FormatError& error) {
    reading = {{}, error.what()};
  }
  // The descriptor stands at the end, as after reading in one piece.
  if (reading.problem.empty()) {
    // Moving by 0 from the current place just reports the offset. It is checked after a reading
    // without a problem, and it includes the bytes before the rows.
    EXPECT_EQ(::lseek(file.fd(), 0, SEEK_CUR), static_cast<off_t>(c.before.size() + c.text.size()));
  }
  return reading;
}

std::string rowsOf(int count, const std::string& row) {
  std::string text;
  for (int i = 0; i < count; ++i) text += row;
  return text;
}

const std::vector<DataCase>& dataCases() {
  // A layout is written as the lines to skip, the values in a row, and the ranges; a number after
  // it is the line limit. With a limit of 16, 15 blanks and a "1" just fit, even before a CR LF,
  // while 40 digits do not.
  static const std::vector<DataCase> cases = {
      {"empty", "", "", {0, 2, {}}},
      {"only blank lines", "", "\n\n   \n\t\r\n\n", {0, 2, {}}},
      {"LF", "", "1 2\n3 4\n5 6\n", {0, 2, {}}},
      {"CR LF", "", "1 2\r\n3 4\r\n\r\n5 6\r\n", {0, 2, {}}},
      {"no end on the last line", "", "1 2\n3 4\r\n5 6", {0, 2, {}}},
      {"a CR inside a line", "", "1 2\r\r\n3 4\n", {0, 2, {}}},
      {"blank lines everywhere", "", "\n\n1,2\n  \n\t\n 3 , 4 \n\n\n5\t6\n\n", {0, 2, {}}},
      {"ranges", "", "1 5\n0 10\n-1 10.5\n99 -1\n", {0, 2, {{1, 0, 99}, {2, 0, 10}}}},
      {"lines skipped", "", "name, age\nnot data at all\n\n7 8\n9 10\n", {2, 2, {}}},
      {"more lines skipped than there are", "", "title\nmore\n", {5, 2, {}}},
      {"skipped lines without an end", "", "title", {1, 1, {}}},
      {"after an END line", "ANALYSIS\nNAMES a b\nEND\n", "1 2\n3 4\n\n5 x\n", {0, 2, {}}},
      {"after an END line, skipping", "TITLE\r\nEND\r\n", "skip\r\n1 2\r\n3\r\n", {1, 2, {}}},
      {"a problem at the last line", "", "1 2\n3 4\n5 6 7\n", {0, 2, {}}},
      {"two problems", "", "1 2\n1 2\n1 x\n1 2\n1 2\n1 2\n1 y\n1 2\n", {0, 2, {}}},
      {"a problem in the third piece of eight bytes",
       "",
       rowsOf(6, "1 2\n") + "1 x\n" + rowsOf(3, "1 2\n"),
       {0, 2, {}}},
      {"commas", "", "1,,2\n", {0, 3, {}}},
      {"too few values", "", "1 2\n\n3\n4 5\n", {0, 2, {}}},
      {"a long line between rows", "", "1 2\n" + std::string(40, '7') + "\n3 4\n", {0, 2, {}}, 16},
      {"a long line of a CR LF",
       "",
       "1 2\r\n" + std::string(30, ' ') + "\r\n3 4\r\n",
       {0, 2, {}},
       16},
      {"a line exactly at the limit",
       "",
       "1 2\n" + std::string(15, ' ') + "1\r\n3 4\n",
       {0, 2, {}},
       16},
      {"a long last line", "", "1 2\n3 4\n" + std::string(20, '1'), {0, 1, {}}, 16},
      {"a long line skipped", "", std::string(50, 'x') + "\n1\n", {1, 1, {}}, 16},
  };
  return cases;
}

TEST(Pieces, GiveWhatOnePieceGivesAtEveryPieceSize) {
  for (const DataCase& c : dataCases()) {
    SCOPED_TRACE(c.name);
    // This reading is the measure for the others, so a case needs no expected rows of its own.
    const Reading once = readAtOnce(c);
    // The file as small files are read: one piece, from the descriptor.
    PieceSettings whole;
    whole.lineLimit = c.lineLimit;
    EXPECT_EQ(readInPiecesOf(c, whole), once);
    // Cuts fall at every possible place: inside a number, between a CR and its LF, within blank
    // lines. For the 12 bytes of "LF" the sizes run from 1 to 13, and the last one holds the whole
    // text in one piece.
    for (std::uint64_t size = 1; size <= c.text.size() + 1; ++size) {
      for (const unsigned threads : {1U, 3U}) {
        SCOPED_TRACE("pieces of " + std::to_string(size) + " bytes, threads " +
                     std::to_string(threads));
        PieceSettings settings;
        settings.pieceSize = size;
        // Without this the cases, all small, would be read in one piece whatever the piece size
        // is.
        settings.leastPieced = 0;
        settings.mostThreads = threads;
        settings.lineLimit = c.lineLimit;
        EXPECT_EQ(readInPiecesOf(c, settings), once);
      }
    }
  }
}

TEST(Pieces, TellTheFirstProblemInFileOrderWithItsLineInTheWholeFile) {
  struct Told {
    DataCase data;
    std::uint64_t pieceSize;
    std::string problem;
  };
  // Rows of four bytes: pieces of eight hold two lines each.
  const std::vector<Told> cases = {
      {{"pieces 1 and 3", "", "1 2\n1 2\n1 x\n1 2\n1 2\n1 2\n1 y\n1 2\n", {0, 2, {}}},
       8,
       "data.dat, line 3, column 3: \"x\" is not a number (value 2)"},
      {{"piece 3", "", "1 2\n1 2\n\n\n1 2\n1 2\n1 y\n1 2\n", {0, 2, {}}},
       8,
       "data.dat, line 7, column 3: \"y\" is not a number (value 2)"},
      {{"piece 3 after a control file", "A\nB\nEND\n", "1 2\n1 2\n\n\n1 2\n1 2\n1 y\n", {1, 2, {}}},
       8,
       "data.dat, line 10, column 3: \"y\" is not a number (value 2)"},
      {{"a long line over pieces",
        "",
        "1\n1\n1\n" + std::string(60, '1') + "\n1\n",
        {0, 1, {}},
        32},
       8,
       "data.dat, line 4: the line is longer than 32 characters"},
  };
  for (const Told& c : cases) {
    SCOPED_TRACE(c.data.name);
    PieceSettings settings;
    settings.pieceSize = c.pieceSize;
    settings.leastPieced = 0;
    settings.lineLimit = c.data.lineLimit;
    // Both ways are held against a fixed text, which also catches a mistake that they share and
    // that comparing them would not show.
    EXPECT_EQ(readInPiecesOf(c.data, settings).problem, c.problem);
    EXPECT_EQ(readAtOnce(c.data).problem, c.problem);
  }
}

// A problem the read function finds itself, with the piece's lineNumber(), is told in the
// whole file's lines too.
TEST(Pieces, CountTheLinesOfAProblemTheReadFunctionThrows) {
  TempDataFile file("1\n2\n3\n4\n5\n6\n7\n");
  PieceSettings settings;
  settings.pieceSize = 4;
  settings.leastPieced = 0;
  try {
    readInPieces<int>(
        PieceInput{file.fd(), "data.dat", 10, 0}, settings,
        [](PieceReading& piece) {
          DataReader reader(piece.lines, {0, 1, {}});
          while (reader.next()) {
            if (reader.values()[0] == 6) {
              throw FormatError({"data.dat", reader.lineNumber(), 1, "six"});
            }
          }
          return 0;
        },
        [](int) {});
    ADD_FAILURE() << "no problem";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(), "data.dat, line 16, column 1: six");
  }
}

TEST(Pieces, ReadAPipeInOnePieceFromTheDescriptor) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text = "1 2\n\n3 4\n5 x\n";
  // These few bytes fit into the pipe's buffer, so the write returns although nobody is reading
  // yet.
  ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(ends[1]);
  PieceSettings settings;
  settings.pieceSize = 1;
  settings.leastPieced = 0;
  const PiecePlan plan = planPieces({ends[0], "pipe", 3, 0}, settings);
  // A pipe has no size to cut up and cannot be read at an offset, so it stays in one piece even
  // with settings that ask for pieces of one byte.
  EXPECT_FALSE(plan.pieced);
  // Filled inside the read function, because a reading that throws returns no result to merge.
  // Sharing it without a lock is right only because there is a single piece.
  std::vector<long> rows;
  try {
    readInPieces<int>(
        PieceInput{ends[0], "pipe", 3, 0}, settings,
        [&rows](PieceReading& piece) {
          DataReader reader(piece.lines, {0, 2, {}});
          while (reader.next()) rows.push_back(reader.lineNumber());
          return 0;
        },
        [](int) {});
    ADD_FAILURE() << "no problem";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(), "pipe, line 7, column 3: \"x\" is not a number (value 2)");
  }
  EXPECT_EQ(rows, (std::vector<long>{4, 6}));
  ::close(ends[0]);
}

TEST(Pieces, AreLaidFromTheSizesAloneAndMergedInFileOrder) {
  // The end is not part of a span: 10 to 20, 20 to 30, then a short one from 30 to 35. An empty
  // range gives no pieces at all.
  const std::vector<ByteSpan> pieces = layPieces(10, 35, 10);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].begin, 10u);
  EXPECT_EQ(pieces[1].begin, 20u);
  EXPECT_EQ(pieces[2].begin, 30u);
  EXPECT_EQ(pieces[2].end, 35u);
  EXPECT_TRUE(layPieces(7, 7, 10).empty());

  std::string text;
  for (int i = 0; i < 500; ++i) text += std::to_string(i) + "\n";
  TempDataFile file(text);
  PieceSettings settings;
  settings.pieceSize = 64;
  settings.leastPieced = 0;
  const PiecePlan plan = planPieces({file.fd(), "data.dat", 0, 0}, settings);
  EXPECT_TRUE(plan.pieced);
  // Rounded up: the numbers 0 to 499 with their line ends take 1890 bytes, which is 29 full pieces
  // of 64 and a shorter one, 30 in all.
  EXPECT_EQ(plan.pieces.size(), (text.size() + 63) / 64);
  std::vector<std::size_t> merged;
  std::vector<double> firsts;
  readInPieces<std::pair<std::size_t, double>>(
      PieceInput{file.fd(), "data.dat", 0, 0}, settings,
      [](PieceReading& piece) {
        DataReader reader(piece.lines, {0, 1, {}});
        // Marks a piece in which no row is read. The file's numbers start at 0, so -1 cannot be
        // mistaken for one of them.
        double first = -1;
        if (reader.next()) first = reader.values()[0];
        while (reader.next()) {
        }
        return std::pair{piece.index, first};
      },
      [&](std::pair<std::size_t, double>&& part) {
        merged.push_back(part.first);
        if (part.second >= 0) firsts.push_back(part.second);
      });
  ASSERT_EQ(merged.size(), plan.pieces.size());
  // The index that each piece reported must equal its place in the merge, whichever thread was
  // done first.
  for (std::size_t i = 0; i < merged.size(); ++i) EXPECT_EQ(merged[i], i);
  // The numbers grow through the file, so the first values are sorted only if each index really
  // goes with its own part of the bytes.
  EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end()));
}

// A read error is told as one piece tells it: the line that was to be read, and why. (A
// file open only for writing: every read of it fails.)
TEST(Pieces, TellAReadErrorAsOnePieceDoes) {
  TempDataFile file("1 2\n3 4\n");
  // Opening the file again through /proc/self/fd gives a second descriptor with its own access
  // mode, while the first one stays readable.
  const std::string path = "/proc/self/fd/" + std::to_string(file.fd());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // With 0 the 8 bytes are cut into two pieces of 4. With 1 GiB as the least size the file is read
  // in one piece.
  for (const std::uint64_t least : {std::uint64_t{0}, std::uint64_t{1} << 30}) {
    for (const long skip : {0L, 2L}) {
      SCOPED_TRACE(std::string(least == 0 ? "in pieces" : "in one piece") + ", skipping " +
                   std::to_string(skip));
      PieceSettings settings;
      settings.pieceSize = 4;
      settings.leastPieced = least;
      try {
        readInPieces<int>(
            PieceInput{fd, "data.dat", 3, skip}, settings,
            [](PieceReading& piece) {
              DataReader reader(piece.lines, {0, 2, {}});
              while (reader.next()) {
              }
              return 0;
            },
            [](int) {});
        ADD_FAILURE() << "a failed read was taken for the end";
      } catch (const FormatError& error) {
        // Three lines come before, so the first line to be read is 4. It stays 4 when lines are
        // skipped, because the reading already fails on the first of those.
        EXPECT_EQ(error.problem().line, 4);
        EXPECT_EQ(error.problem().message, "the file could not be read: Bad file descriptor");
      }
    }
  }
  ::close(fd);
}

// The watch runs on the calling thread alone, in pieces and in one, and is told the rows the
// pieces tell and the bytes read, up to the whole file.
TEST(Pieces, AreWatchedOnTheCallingThread) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "1 2 3\n";
  const std::string header = "TITLE\nEND\n";
  TempDataFile file(header + text, header.size());
  for (const std::uint64_t least : {std::uint64_t{0}, std::uint64_t{1} << 30}) {
    SCOPED_TRACE(least == 0 ? "in pieces" : "in one piece");
    ::lseek(file.fd(), static_cast<off_t>(header.size()), SEEK_SET);
    PieceSettings settings;
    settings.pieceSize = 4096;
    settings.leastPieced = least;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    PieceProgress last;
    long rows = 0;
    readInPieces<long>(
        PieceInput{file.fd(), "data.dat", 2, 0}, settings,
        [](PieceReading& piece) {
          DataReader reader(piece.lines, {0, 3, {}});
          while (reader.next()) piece.rows.store(reader.rowsRead());
          return reader.rowsRead();
        },
        [&rows](long part) { rows += part; },
        [&](const PieceProgress& progress) {
          // Once true it stays true: a single call on another thread is enough to fail the test.
          elsewhere = elsewhere || std::this_thread::get_id() != caller;
          last = progress;
        });
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(rows, 20000);
    // The bytes count from the start of the file, header included: 10 + 20000 * 6 = 120010. The
    // last call must already tell the full number.
    EXPECT_EQ(last.bytes, static_cast<long long>(header.size() + text.size()));
    if (least == 0) {
      EXPECT_EQ(last.rows, 20000);
    }
  }
}

// An exception of the watch (Ctrl+C) ends every piece and comes out.
TEST(Pieces, StopWhenTheWatchThrows) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "1 2 3\n";
  TempDataFile file(text);
  PieceSettings settings;
  settings.pieceSize = 4096;
  settings.leastPieced = 0;
  // Not derived from std::exception, so the test passes only if an exception of any type comes
  // through unchanged.
  struct Stop {};
  EXPECT_THROW(readInPieces<long>(
                   PieceInput{file.fd(), "data.dat", 0, 0}, settings,
                   [](PieceReading& piece) {
                     DataReader reader(piece.lines, {0, 3, {}});
                     while (reader.next()) {
                     }
                     return reader.rowsRead();
                   },
                   [](long) { throw Stop{}; }),
               Stop);
}

}  // namespace
}  // namespace mibo::formats
