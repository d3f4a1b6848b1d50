// Rows typed at the keyboard: checked as the data reader reads them, stored as soon as they
// are accepted, and taken back by cutting the file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <system_error>

#include "entry/StoredRows.h"
#include "entry/TypedRow.h"
#include "support/TemporaryFolder.h"

namespace mibo::entry {
namespace {

// Exactly one of the stored text and the problem is filled. A comma with blanks or tabs around it
// is one separator, but two commas in a row leave a value out. Accepted numbers keep their typed
// form, and positions in the messages count from 1.
TEST(TypedRow, CheckedAsTheDataReaderReadsIt) {
  struct Case {
    std::string typed;
    int values;
    std::string stored, problem;
  };
  const Case cases[] = {
      {"1 2 3", 3, "1 2 3", ""},
      {"  1,2 ,\t-3.5e2 ", 3, "1 2 -3.5e2", ""},
      {"1 x", 2, "", "\"x\" is not a number (value 2)"},
      {"1", 2, "", "the row has 1 value where 2 are expected"},
      {"1 2 3", 2, "", "the row has more than the 2 values expected (value 3)"},
      {"1,,2", 2, "", "a value is missing after the comma (value 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const TypedRow row = checkTypedRow(c.typed, c.values);
    EXPECT_EQ(row.stored, c.stored);
    EXPECT_EQ(row.problem, c.problem);
  }
  // A lone minus, with or without blanks around it, asks for the last row back; "-1" must remain a
  // number.
  EXPECT_TRUE(isTakeBack("-"));
  EXPECT_TRUE(isTakeBack("  - "));
  EXPECT_FALSE(isTakeBack("-1"));
  EXPECT_FALSE(isTakeBack("- -"));
}

TEST(StoredRows, EachRowIsInTheFileOnceAcceptedAndTakingBackCutsItOff) {
  test::TemporaryFolder folder("mibo-entry");
  const std::string path = (folder.path / "DATA.DAT").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  StoredRows rows(fd);
  EXPECT_FALSE(rows.takeBack());
  rows.append("1 2");
  // Read while the descriptor is still open, so a row held in a buffer until closing would fail
  // here.
  EXPECT_EQ(folder.read("DATA.DAT"), "1 2\r\n");
  rows.append("3 4");
  rows.append("5 6");
  EXPECT_TRUE(rows.takeBack());
  // A second step back in a row needs the start of each earlier row, not just of the last.
  EXPECT_TRUE(rows.takeBack());
  EXPECT_EQ(folder.read("DATA.DAT"), "1 2\r\n");
  // The next row must start at the cut. Writing on from the old offset would leave a gap of zero
  // bytes.
  rows.append("7 8");
  EXPECT_EQ(rows.count(), 2);
  EXPECT_EQ(folder.read("DATA.DAT"), "1 2\r\n7 8\r\n");
  ::close(fd);
}

TEST(StoredRows, AWriteThatFailsIsToldAndCountsNoRow) {
  // This device opens normally but fails each write as if the disk were full.
  const int fd = ::open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full here";
  StoredRows rows(fd);
  EXPECT_THROW(rows.append("1 2"), std::system_error);
  EXPECT_EQ(rows.count(), 0);
  // The failed row left nothing to take back.
  EXPECT_FALSE(rows.takeBack());
  ::close(fd);
}

}  // namespace
}  // namespace mibo::entry
