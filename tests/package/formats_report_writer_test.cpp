/*
 * Checks the exact text of a report and its delivery through a descriptor. ReportWriter lays out
 * titles, tables and paragraphs and hands the finished lines to a sink: a StringSink, whose text
 * is compared, or an FdSink, which holds bytes back until it is flushed, is full or ends. The
 * FdSink tests put it before a full device, a pipe smaller than the output, interrupting signals
 * and a plain file. In each of them the sink sits in an inner block, so that it ends, and delivers
 * what it still holds, before the descriptor is closed.
 */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/ByteSink.h"
#include "formats/ReportWriter.h"

namespace mibo::formats {
namespace {

using ::testing::HasSubstr;

TEST(ReportWriter, WritesTitleTablePageBreakAndWrappedTextExactly) {
  StringSink sink;
  ReportWriter report(sink);
  report.title("Descriptive Statistics");
  report.line();
  // A row is the widths plus one blank between columns, 8 + 1 + 5 + 1 + 10 = 25 here. The title is
  // centred on 80 columns: 22 characters leave 58, so 29 blanks come first.
  const TableColumn columns[] = {
      {"Variable", 8, Align::left}, {"N", 5, Align::right}, {"Mean", 10, Align::right}};
  report.tableHeading(columns);
  const std::string_view first[] = {"Age", "12", "34.5"};
  const std::string_view second[] = {"Weight", "9", "-0.001234"};
  report.tableRow(columns, first);
  report.tableRow(columns, second);
  report.newPage();
  // An indent of 70 leaves 10 columns. "Height has" fills them exactly, and the three blanks after
  // "values:" vanish at the line break.
  report.paragraph("The variable Height has no valid values:   every row is missing.", 70);
  EXPECT_EQ(sink.text(),
            "                             Descriptive Statistics\r\n"
            "\r\n"
            "Variable     N       Mean\r\n"
            "-------- ----- ----------\r\n"
            "Age         12       34.5\r\n"
            "Weight       9  -0.001234\r\n"
            "\f\r\n"
            "                                                                      The\r\n"
            "                                                                      variable\r\n"
            "                                                                      Height has\r\n"
            "                                                                      no valid\r\n"
            "                                                                      values:\r\n"
            "                                                                      every row\r\n"
            "                                                                      is\r\n"
            "                                                                      missing.\r\n");
}

TEST(ReportWriter, WrapsTextIntoLinesOfAtMost80Columns) {
  StringSink sink;
  ReportWriter report(sink);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  // With an indent of 2 a line has 78 columns. The 40 words take 4 lines; the 170 "x" start a new
  // one and are cut into 78, 78 and 14, and "end" still fits after the last, which makes 7 lines.
  text += std::string(170, 'x') + " end";
  report.paragraph(text, 2);
  std::string_view written = sink.text();
  std::string rejoined;
  std::size_t lines = 0;
  while (!written.empty()) {
    std::size_t end = written.find("\r\n");
    ASSERT_NE(end, std::string_view::npos);
    std::string_view line = written.substr(0, end);
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.substr(0, 2), "  ");
    // The indent is taken off and "|" marks each break, so one search below shows where the lines
    // were cut.
    rejoined += std::string(line.substr(2)) + "|";
    written.remove_prefix(end + 2);
    ++lines;
  }
  // The long word is cut at the width of the line, nothing is lost.
  EXPECT_THAT(rejoined, HasSubstr("word39|" + std::string(78, 'x') + "|" + std::string(78, 'x') +
                                  "|" + std::string(14, 'x') + " end|"));
  EXPECT_EQ(lines, 7u);
}

TEST(ReportWriter, CountsColumnsAsCharactersAndRefusesWhatWouldPassColumn80) {
  StringSink sink;
  ReportWriter report(sink);
  report.line(std::string(80, '-'));
  std::string accents;
  // Each letter is two bytes, so this line has 160 bytes but 80 columns and must be accepted. One
  // more "e" makes it 81.
  for (int i = 0; i < 80; ++i) accents += "\xC3\xA9";
  report.line(accents);
  EXPECT_EQ(sink.text(), std::string(80, '-') + "\r\n" + accents + "\r\n");
  EXPECT_THROW(report.line(std::string(81, '-')), std::invalid_argument);
  EXPECT_THROW(report.line(accents + "e"), std::invalid_argument);
  EXPECT_THROW(report.line("two\r\nlines"), std::invalid_argument);
  EXPECT_THROW(report.line("a\ttab"), std::invalid_argument);
  EXPECT_THROW(report.title(std::string(81, 'T')), std::invalid_argument);
  // The widths add up to 80, but the blank between the columns makes the row 81 wide.
  const TableColumn wide[] = {{"A", 40, Align::left}, {"B", 40, Align::right}};
  const std::string_view cells[] = {"a", "b"};
  EXPECT_THROW(report.tableHeading(wide), std::invalid_argument);
  EXPECT_THROW(report.tableRow(wide, cells), std::invalid_argument);
  const TableColumn narrow[] = {{"A", 3, Align::left}, {"B", 4, Align::right}};
  const std::string_view tooWide[] = {"a", "12345"};
  EXPECT_THROW(report.tableRow(narrow, tooWide), std::invalid_argument);
  const TableColumn longHeading[] = {{"Mean", 3, Align::right}};
  EXPECT_THROW(report.tableHeading(longHeading), std::invalid_argument);
  // The text is the same as before the refused calls, so each of them must be checked in full
  // before anything is written, the heading and the rows included.
  EXPECT_EQ(sink.text(), std::string(80, '-') + "\r\n" + accents + "\r\n");
}

TEST(FdSink, TellsAFullDiskAndWritesNothingMore) {
  // Each write to /dev/full fails with "No space left on device", as on a disk without room.
  int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  {
    FdSink sink(fd, "REPORT.OUT");
    ReportWriter report(sink);
    // Not expected to throw: the line is still held in the sink, and the failure shows at the
    // flush.
    report.line("first line");
    try {
      sink.flush();
      ADD_FAILURE() << "a write to a full disk was taken";
    } catch (const WriteError& error) {
      EXPECT_THAT(error.what(), HasSubstr("REPORT.OUT"));
      EXPECT_THAT(error.what(), HasSubstr("No space left on device"));
    }
    // After one failed write the sink refuses more, so no later text can follow a gap in the
    // output.
    EXPECT_THROW(report.line("second line"), WriteError);
    EXPECT_THROW(sink.flush(), WriteError);
  }
  ::close(fd);
}

TEST(FdSink, DeliversEveryByteThroughAPipeSmallerThanTheOutput) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string received;
  // The output is far larger than a pipe's usual buffer, so without a thread reading at the same
  // time the first blocked write would never return. Until the join, this thread alone touches the
  // received text.
  std::thread reader([&] {
    char block[1000];
    ssize_t count;
    while ((count = ::read(ends[0], block, sizeof block)) > 0) received.append(block, count);
  });
  std::string expected;
  {
    FdSink sink(ends[1], "pipe");
    ReportWriter report(sink);
    for (int i = 0; i < 20000; ++i) {
      // The dots vary the length, so that line ends fall at changing places in the sink's buffer.
      // The longest line has 79 characters, within the 80 allowed.
      std::string line = "line " + std::to_string(i) + std::string(i % 70, '.');
      report.line(line);
      expected += line + "\r\n";
    }
    sink.write(std::string(300000, 'z'));  // one piece larger than the sink holds
    expected += std::string(300000, 'z');
    sink.flush();
  }
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(received.size(), expected.size());
  // Compared as a bool so that a difference does not print both texts, which are very long.
  EXPECT_TRUE(received == expected);
}

// Signals that interrupt a blocked write make it return short, or fail with EINTR: the
// rest is written after, and nothing is lost or repeated.
TEST(FdSink, GoesOnAfterWritesCutShortBySignals) {
  struct sigaction action {};
  action.sa_handler = [](int) {};
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGUSR2, &action, &previous), 0);  // no SA_RESTART
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string expected;
  // The numbers keep changing through the text, so a part lost or written twice shows in the
  // comparison.
  for (int i = 0; expected.size() < 2000000; ++i) expected += std::to_string(i) + ' ';
  // Taken on the test's own thread, which does the writing, so that the signals reach the blocked
  // write and not the reader.
  pthread_t writer = ::pthread_self();
  std::string received;
  std::thread reader([&] {
    char block[4096];
    ssize_t count;
    // One signal goes out before each read of at most 4096 bytes. The writer is then likely to be
    // waiting on a full pipe, with part of its block already taken.
    do {
      ::pthread_kill(writer, SIGUSR2);
      count = ::read(ends[0], block, sizeof block);
      if (count > 0) received.append(block, static_cast<std::size_t>(count));
    } while (count > 0);
  });
  {
    FdSink sink(ends[1], "pipe");
    sink.write(expected);
    sink.flush();
  }
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  ::sigaction(SIGUSR2, &previous, nullptr);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
}

TEST(FdSink, DeliversWhatIsLeftWhenItEnds) {
  char path[] = "/tmp/mibo-report-XXXXXX";
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  {
    FdSink sink(fd, path);
    ReportWriter report(sink);
    report.line("kept");
  }
  char bytes[16] = {};
  // pread() reads at offset 0 wherever the sink left the descriptor. "kept" and its CR LF are 6
  // bytes, and the zeroed array ends the string for the comparison.
  EXPECT_EQ(::pread(fd, bytes, sizeof bytes, 0), 6);
  EXPECT_STREQ(bytes, "kept\r\n");
  ::close(fd);
  ::unlink(path);
}

}  // namespace
}  // namespace mibo::formats
