// Transfers from delimited files into a data file, the stored bytes compared whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entry/StoredRows.h"
#include "entry/Transfer.h"
#include "support/TemporaryFolder.h"

namespace mibo::entry {
namespace {

// One transfer's outcome: the file as it stands on disk after the descriptor is closed, and the
// tally that transferRows returned. Tests compare both, since a row could be counted without being
// written or written without being counted.
struct Stored {
  std::string bytes;
  TransferCount count;
};

// The source transferred into a real file through StoredRows, as ENTRY stores it.
Stored transferred(const std::string& source, const TransferChoice& choice) {
  // The folder belongs to this call, so the file is read back into Stored before returning and no
  // test depends on the path afterwards.
  test::TemporaryFolder folder("mibo-entry");
  const std::string path = (folder.path / "DATA.DAT").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  StoredRows rows(fd);
  formats::StringLineSource lines(source, "SOURCE.CSV");
  Stored stored;
  // transferRows hands over each accepted row as text without a line end, and append adds the CR
  // LF. A refused row does not reach this callback, which is why the stored bytes show what was
  // left out.
  stored.count = transferRows(lines, choice, [&](std::string_view row) { rows.append(row); });
  ::close(fd);
  stored.bytes = folder.read("DATA.DAT");
  return stored;
}

// An empty column list stands for all the columns in file order. The marks are matched without
// regard to case, so "na" counts as missing too. The missing value and the treatment of cells that
// are not numbers keep their defaults here, and tests that need others set them on the returned
// choice.
TransferChoice choiceOf(Separator separator, bool namesLine, std::vector<int> columns = {}) {
  TransferChoice choice;
  choice.separator = separator;
  choice.namesLine = namesLine;
  choice.columns = std::move(columns);
  choice.missingMarks = {"NA", "."};
  return choice;
}

TEST(Transfer, StoresTheFileByteForByte) {
  struct Case {
    const char* what;
    std::string source;
    TransferChoice choice;
    std::string stored;
    long rows, values, missing;
  };
  // Numbers are stored as they were written (+7, -2e3), not reformatted. Missing cells are counted
  // among the columns chosen: in the tab case column 2 is empty in the first row, but columns 3
  // and 1 are stored, giving 2 rows, 4 values and 0 missing. With blanks as the separator a run of
  // them parts two cells and blanks at the ends make none, so an empty cell has to be quoted. The
  // names are skipped as a record, which may cover two lines.
  const Case cases[] = {
      {"CSV with a mark, a header of quoted names, quoted and empty cells, CR LF",
       "\xEF\xBB\xBF\"id\",\"score, raw\",group\r\n1,\"2.5\",3\r\n2,,\"4\"\r\n 3 , NA ,5\r\n",
       choiceOf(Separator::comma, true), "1 2.5 3\r\n2 -9999 4\r\n3 -9999 5\r\n", 3, 9, 2},
      {"LF line ends, no last line end, no header", "1.5,-2e3,+7\n\n4,5,.\n8,9,na",
       choiceOf(Separator::comma, false), "1.5 -2e3 +7\r\n4 5 -9999\r\n8 9 -9999\r\n", 3, 9, 2},
      {"tabs, empty cells between them, columns chosen and reordered",
       "a\tb\tc\r\n1\t\t3\r\n4\t5\t6\r\n", choiceOf(Separator::tab, true, {3, 1}), "3 1\r\n6 4\r\n",
       2, 4, 0},
      {"blanks, quoted cells, the empty quoted cell missing", "  x   y \n 1   2\n\"3\"  \"\"\n",
       choiceOf(Separator::blanks, true), "1 2\r\n3 -9999\r\n", 2, 4, 1},
      {"a quoted cell across a line end in the header", "\"first\r\nname\",b\r\n1,2\r\n",
       choiceOf(Separator::comma, true), "1 2\r\n", 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Stored stored = transferred(c.source, c.choice);
    EXPECT_EQ(stored.bytes, c.stored);
    EXPECT_EQ(stored.count.rows, c.rows);
    EXPECT_EQ(stored.count.values, c.values);
    EXPECT_EQ(stored.count.missing, c.missing);
    EXPECT_EQ(stored.count.problemCount, 0);
  }
}

// A cell that is not a number either refuses its whole row or is stored as the missing value, as
// the choice says. The column in the message is the number of the cell in its record, not a
// character position.
TEST(Transfer, CellsThatAreNotNumbersAreRefusedWithLineAndColumnOrStoredAsMissing) {
  const std::string source = "a,b\r\n1,2\r\n3,n/a\r\nx,4\r\n";
  TransferChoice choice = choiceOf(Separator::comma, true);
  const Stored refused = transferred(source, choice);
  EXPECT_EQ(refused.count.notNumbers, 2);
  ASSERT_EQ(refused.count.problems.size(), 2u);
  EXPECT_EQ(formats::describe(refused.count.problems[0]),
            "SOURCE.CSV, line 3, column 2: \"n/a\" is not a number");
  EXPECT_EQ(formats::describe(refused.count.problems[1]),
            "SOURCE.CSV, line 4, column 1: \"x\" is not a number");
  // Of the three data rows "1,2" alone has no fault; the good cell of a refused row is not stored
  // either.
  EXPECT_EQ(refused.count.rows, 1);

  // The same source is now stored whole. The two cells count both as not numbers and as missing,
  // so a caller can still tell how many were replaced, but they are no longer problems.
  choice.notNumbers = NotNumbers::storeMissing;
  choice.missingValue = "999";
  const Stored kept = transferred(source, choice);
  EXPECT_EQ(kept.bytes, "1 2\r\n3 999\r\n999 4\r\n");
  EXPECT_EQ(kept.count.notNumbers, 2);
  EXPECT_EQ(kept.count.missing, 2);
  EXPECT_EQ(kept.count.problemCount, 0);
}

TEST(Transfer, ACellWithALineEndOrAnEscapeIsToldWithoutThem) {
  const Stored refused =
      transferred("a,b\r\n1,\"two\r\nlines\"\r\n\x1b[2J,3\r\n", choiceOf(Separator::comma, true));
  ASSERT_EQ(refused.count.problems.size(), 2u);
  EXPECT_EQ(formats::describe(refused.count.problems[0]),
            "SOURCE.CSV, line 2, column 2: \"two?lines\" is not a number");
  EXPECT_EQ(formats::describe(refused.count.problems[1]),
            "SOURCE.CSV, line 4, column 1: \"?[2J\" is not a number");
}

// Both ways a well-formed number can still be refused: its own size, which a double cannot hold,
// and the length of the row it would be stored in.
TEST(Transfer, ANumberBeyondTheRangeOrARowNoProgramCouldReadIsAProblem) {
  const Stored beyond = transferred("1,1e400\n-1e999,2\n3,4\n", choiceOf(Separator::comma, false));
  ASSERT_EQ(beyond.count.problems.size(), 2u);
  EXPECT_EQ(formats::describe(beyond.count.problems[0]),
            "SOURCE.CSV, line 1, column 2: \"1e400\" is beyond the range of numbers");
  EXPECT_EQ(formats::describe(beyond.count.problems[1]),
            "SOURCE.CSV, line 2, column 1: \"-1e999\" is beyond the range of numbers");
  // 250000 cells: the empty ones of the first row stored as -9999 make 1.5 MB, over the line
  // limit of every program that reads data; the row of numbers after it is stored.
  std::string wide = "1" + std::string(249'999, ',');
  // The same 250000 cells written as "1" take 1 + 2 * 249999 = 499999 characters, within the
  // limit. The wide row takes 1 + 6 * 249999 = 1499995, as each empty cell becomes a blank and
  // "-9999". The limit therefore applies to the stored text, not to the source line or the number
  // of cells.
  std::string narrow = "1";
  for (int cell = 1; cell < 250'000; ++cell) narrow += ",1";
  const Stored tooWide =
      transferred(wide + "\n" + narrow + "\n", choiceOf(Separator::comma, false));
  ASSERT_EQ(tooWide.count.problems.size(), 1u);
  EXPECT_EQ(formats::describe(tooWide.count.problems[0]),
            "SOURCE.CSV, line 1: the row would be stored in more than the 1048576 characters a "
            "line of data may hold");
  EXPECT_EQ(tooWide.count.rows, 1);
}

// The first record sets the width, here 2, and both shorter and longer records are refused against
// it without stopping the run.
TEST(Transfer, ARecordOfAnotherWidthOrAnUnclosedQuoteIsAProblem) {
  const Stored ragged = transferred("1,2\n3\n4,5,6\n7,8\n", choiceOf(Separator::comma, false));
  ASSERT_EQ(ragged.count.problems.size(), 2u);
  EXPECT_EQ(formats::describe(ragged.count.problems[0]),
            "SOURCE.CSV, line 2: the line has 1 cells where the first has 2");
  EXPECT_EQ(ragged.count.problems[1].line, 3);
  // The open quote takes in the rest of the source, so "5,6" is part of the cell and gives no
  // problem of its own. The line told is where the quote opened, not where the text ended.
  const Stored open = transferred("1,2\n3,\"4\n5,6\n", choiceOf(Separator::comma, false));
  ASSERT_EQ(open.count.problems.size(), 1u);
  EXPECT_EQ(formats::describe(open.count.problems[0]),
            "SOURCE.CSV, line 2: a quote opened on this line is never closed");
}

// The comparison is by value, not by text: "-9.0" equals "-9". Once stored, such a number could
// not be told from the cell of the first row that was really missing.
TEST(Transfer, ANumberEqualToTheValueStoredForMissingCellsIsAProblem) {
  TransferChoice choice = choiceOf(Separator::comma, false);
  choice.missingValue = "-9";
  const Stored stored = transferred("1,NA\n2,-9.0\n", choice);
  ASSERT_EQ(stored.count.problems.size(), 1u);
  EXPECT_EQ(formats::describe(stored.count.problems[0]),
            "SOURCE.CSV, line 2, column 2: \"-9.0\" is the value stored for a missing cell");
  EXPECT_EQ(stored.count.rows, 1);
}

// Each of the 25 rows gives one problem. The list stops at listedProblems while the count goes on,
// so the test needs more rows if that limit is ever raised above 25.
TEST(Transfer, ProblemsBeyondTheListedOnesAreCounted) {
  std::string source;
  for (int row = 0; row < 25; ++row) source += "x\n";
  const Stored stored = transferred(source, choiceOf(Separator::comma, false));
  EXPECT_EQ(stored.count.problems.size(), listedProblems);
  EXPECT_EQ(stored.count.problemCount, 25);
  EXPECT_EQ(stored.bytes, "");
}

TEST(Transfer, AnyTextGivesWholeRowsOrProblems) {
  // Texts of the characters that matter to the reader, in a fixed pseudo-random order.
  constexpr std::string_view alphabet = ",\"\t \r\n1.aN";
  // The fixed seed makes a failing text come back on the next run. The unsigned arithmetic wraps
  // by definition, and the upper 16 bits are taken because the low bits of such a generator repeat
  // after short periods.
  std::uint32_t state = 12345;
  auto nextIndex = [&state](std::size_t size) {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::size_t>(state >> 16) % size;
  };
  for (int text = 0; text < 500; ++text) {
    std::string source;
    // Lengths run from 0 to 39, so the empty source is among the possible ones.
    const std::size_t length = nextIndex(40);
    for (std::size_t i = 0; i < length; ++i) source += alphabet[nextIndex(alphabet.size())];
    for (Separator separator : {Separator::comma, Separator::tab, Separator::blanks}) {
      TransferChoice choice = choiceOf(separator, false);
      // Cells such as "aN" are stored as missing instead of refusing their row; otherwise few rows
      // would reach the checks below.
      choice.notNumbers = NotNumbers::storeMissing;
      formats::StringLineSource lines(source, "SOURCE.CSV");
      long rows = 0;
      long values = 0;
      const TransferCount count = transferRows(lines, choice, [&](std::string_view row) {
        // The row's values one blank apart.
        ++rows;
        // One more value than blanks: "1 -9999 1" has two blanks and so three values. This holds
        // because the checks below rule out double blanks and blanks at either end.
        ++values;
        for (char c : row) values += c == ' ' ? 1 : 0;
        EXPECT_EQ(row.find("  "), std::string_view::npos) << source;
        EXPECT_NE(row.front(), ' ') << source;
        EXPECT_NE(row.back(), ' ') << source;
      });
      // Every row stored holds as many values as the first record has cells.
      EXPECT_EQ(count.rows, rows);
      EXPECT_EQ(count.values, values) << source;
      // True because no columns are chosen, so each row stores the full width; with a choice the
      // factor would be the number of columns chosen.
      EXPECT_EQ(count.values, count.rows * static_cast<long>(count.width)) << source;
      EXPECT_GE(count.problemCount, static_cast<long>(count.problems.size()));
    }
  }
}

// Covers what is worked out before the user chooses. Lines of blanks are passed over, and a
// separator inside quotes does not count: "a,b" c is two cells parted by a blank. Missing marks do
// not make a line of names, so 1 NA . 4 is data, while in the last case one text cell beside the
// number 3 is enough.
TEST(Transfer, TheSeparatorAndTheFirstLineAreFound) {
  struct Case {
    std::string first;
    Separator separator;
    std::size_t width;
    bool names;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF"
       "id,score\r\n1,2\r\n",
       Separator::comma, 2, true},
      {"\n  \n1\t2\t3\n", Separator::tab, 3, false},
      {"\"a,b\" c\n", Separator::blanks, 2, true},
      {"1 NA . 4\n", Separator::blanks, 4, false},
      {"\"two\nlines\",3\n", Separator::comma, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    formats::StringLineSource first(c.first);
    EXPECT_EQ(findSourceSeparator(first), c.separator);
    // Finding the separator has already read from the first source, so the start is read from a
    // fresh one at the top of the text.
    formats::StringLineSource source(c.first);
    const SourceStart start = readSourceStart(source, c.separator, {"NA", "."});
    EXPECT_EQ(start.width, c.width);
    EXPECT_EQ(start.looksLikeNames, c.names);
  }
}

// The reply's order is kept, as in "4 1", and names match without regard to case. A range may run
// between names, by their positions: id-group is 1 to 3. Numbers outside 1 to 4, a falling range
// and an unknown name each give an empty list and a problem text.
TEST(Transfer, ColumnsAreChosenByNumberRangeOrName) {
  const std::vector<std::string> names = {"id", "Score", "group", "age"};
  struct Case {
    std::string reply;
    std::vector<int> columns;
    bool good;
  };
  const Case cases[] = {
      {"", {1, 2, 3, 4}, true},
      {"all", {1, 2, 3, 4}, true},
      {"4 1", {4, 1}, true},
      {"2-4", {2, 3, 4}, true},
      {"score, AGE", {2, 4}, true},
      {"id-group", {1, 2, 3}, true},
      {"5", {}, false},
      {"0", {}, false},
      {"3-1", {}, false},
      {"height", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    std::string problem;
    EXPECT_EQ(readColumnList(c.reply, names.size(), names, problem), c.columns);
    EXPECT_EQ(problem.empty(), c.good) << problem;
  }
}

}  // namespace
}  // namespace mibo::entry
