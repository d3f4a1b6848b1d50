/*
 * Checks how BufferedLineWriter passes lines on to an open channel. Lines for a file are gathered,
 * each ended with CR LF, and reach it on a flush or once enough has built up; lines for the
 * console go out at once, ended with CR alone. The tests open channel 4, write, and read back the
 * file or the captured console text.
 */
#include "files/BufferedLineWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "TemporaryFolder.h"
#include "base/Failure.h"
#include "files/Channels.h"
#include "platform/SystemCalls.h"

namespace mibo {
namespace {

using test::readFile;
using test::WorkingFolder;

class BufferedLineWriterTest : public ::testing::Test {
 protected:
  BufferedLineWriterTest() { table.system = &realSystemCalls(); }
  // Runs before the members are destroyed, so the channel is closed while its folder still exists.
  // Some tests close channel 4 themselves or do not open it, so closing it here has to be harmless
  // then.
  ~BufferedLineWriterTest() override { closeChannels(table, {4}); }
  WorkingFolder folder;
  ChannelTable table;
};

TEST_F(BufferedLineWriterTest, AFileGetsTheLinesWithCrLfWhenFlushed) {
  openForWriting(table, "OUT.TXT", 4);
  BufferedLineWriter writer(table, 4);
  writer.line("first");
  writer.line("");
  writer.line("third");
  EXPECT_EQ(readFile("OUT.TXT"), "");
  writer.flush();
  EXPECT_EQ(readFile("OUT.TXT"), "first\r\n\r\nthird\r\n");
  writeText(table, 4, "x");  // the channel's column went back to 1 with the last line end
  // The "x" leaves the column at 2, so a single blank reaches column 3.
  tabTo(table, 4, 3);
  closeChannels(table, {4});
  EXPECT_EQ(readFile("OUT.TXT"), "first\r\n\r\nthird\r\nx ");
}

TEST_F(BufferedLineWriterTest, LongRunsGoOutInPiecesBeforeTheFlush) {
  openForWriting(table, "OUT.TXT", 4);
  BufferedLineWriter writer(table, 4);
  const std::string line(1000, 'a');
  for (int i = 0; i < 100; ++i) writer.line(line);
  const std::string written = readFile("OUT.TXT");
  // Each line takes 1002 bytes with its line end, 100200 together. At least 65536 must be in the
  // file already, but not everything, or nothing would be held back.
  EXPECT_GE(written.size(), std::size_t{64} * 1024);
  EXPECT_LT(written.size(), std::size_t{100} * 1002);
  writer.flush();
  EXPECT_EQ(readFile("OUT.TXT").size(), std::size_t{100} * 1002);
}

TEST_F(BufferedLineWriterTest, TheConsoleGetsEachLineAsItComes) {
  std::string shown;
  table.consoleWriter = [&shown](std::string_view text) { shown += text; };
  openForWriting(table, "CON", 4);
  BufferedLineWriter writer(table, 4);
  writer.line("one");
  EXPECT_EQ(shown, "one\r");
  writer.line("two");
  EXPECT_EQ(shown, "one\rtwo\r");
}

// A long line given in pieces is one line: the file gets one line end after its last piece,
// the console each piece as it comes and the line end with the last.
TEST_F(BufferedLineWriterTest, PiecesOfALineMakeOneLine) {
  openForWriting(table, "OUT.TXT", 4);
  BufferedLineWriter writer(table, 4);
  writer.piece("lo", false);
  writer.piece("ng", true);
  // An empty last piece with no open line before it makes an empty line.
  writer.piece("", true);
  writer.flush();
  EXPECT_EQ(readFile("OUT.TXT"), "long\r\n\r\n");
  // Frees number 4 so that it can be opened again for the console.
  closeChannels(table, {4});

  std::string shown;
  table.consoleWriter = [&shown](std::string_view text) { shown += text; };
  openForWriting(table, "CON", 4);
  BufferedLineWriter console(table, 4);
  console.piece("lo", false);
  EXPECT_EQ(shown, "lo");
  console.piece("ng", true);
  EXPECT_EQ(shown, "long\r");
}

TEST_F(BufferedLineWriterTest, ANumberThatIsNoChannelIsAFailure) {
  // The constructor itself refuses the numbers just outside both ends of the range, before a line
  // is written.
  EXPECT_THROW(BufferedLineWriter(table, 0), Failure);
  EXPECT_THROW(BufferedLineWriter(table, highestChannel + 1), Failure);
}

}  // namespace
}  // namespace mibo
