#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "TemporaryFolder.h"
#include "base/Failure.h"
#include "files/Channels.h"
#include "platform/SystemCalls.h"

namespace mibo::test {
namespace {

class SkipLineTest : public ::testing::Test {
 protected:
  WorkingFolder folder;
  ChannelTable table;
  void SetUp() override { table.system = &realSystemCalls(); }
  void TearDown() override { closeChannels(table, {2}); }
};

// Skipping passes exactly one line, whatever its end and length, as reading would.
TEST_F(SkipLineTest, PassesOneLineLikeReadLine) {
  const std::string longLine(200000, 'x');  // longer than any one read
  writeFile("D.DAT", "a\r\nb\n" + longLine + "\r\nc\r\nlast");
  openForReading(table, "D.DAT", 2);
  skipLine(table, 2);
  EXPECT_EQ(readLine(table, 2), "b");
  skipLine(table, 2);
  EXPECT_EQ(readLine(table, 2), "c");
  skipLine(table, 2);  // the last line, without a line end
  EXPECT_TRUE(atEnd(table, 2));
  EXPECT_THROW(skipLine(table, 2), Failure);
}

// At the hand-off the descriptor stands just after the lines skipped.
TEST_F(SkipLineTest, TheSettledPositionFollowsTheSkippedLines) {
  writeFile("D.DAT", "one\r\ntwo\r\nthree\r\n");
  openForReading(table, "D.DAT", 2);
  skipLine(table, 2);
  skipLine(table, 2);
  settleChannels(table);
  EXPECT_EQ(::lseek(table.channels[2].fd, 0, SEEK_CUR), 10);
  EXPECT_EQ(readLine(table, 2), "three");
}

TEST_F(SkipLineTest, AnEmptyFileHasNoLineToSkip) {
  writeFile("D.DAT", "");
  openForReading(table, "D.DAT", 2);
  EXPECT_THROW(skipLine(table, 2), Failure);
  EXPECT_TRUE(isOpen(table, 2));
}

}  // namespace
}  // namespace mibo::test
