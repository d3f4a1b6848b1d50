/*
 * Drives the numbered channels through real files in a temporary working folder and compares what
 * was read, written or left behind, byte for byte. The fixture points its channel table at a
 * scripted layer of system calls, so a test can make a chosen read, write or spawn fail, shorten
 * writes, count calls and see which descriptors are still held. Tests open a channel by number,
 * work on it with the line, tab, gather and settle functions, then close it, since a number in use
 * cannot be opened again. Expected offsets and call counts follow from the lengths of the texts,
 * with a line end written as two bytes.
 */
#include "files/Channels.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedSystemCalls.h"
#include "TemporaryFolder.h"
#include "base/Failure.h"
#include "platform/SystemCalls.h"

namespace mibo {
namespace {

using test::readFile;
using test::WorkingFolder;
using test::writeFile;

// The members are destroyed in reverse order, the table first and the folder last, so the table's
// pointer to the scripted calls stays valid for as long as the table exists. Keep that order when
// adding members.
class ChannelsTest : public ::testing::Test {
 protected:
  ChannelsTest() { table.system = &calls; }
  ~ChannelsTest() override {
    // Some tests end with channels still open. Closing every number from 1 to 21 here, while the
    // calls and the folder still exist, gives their descriptors back; numbers that are not open
    // are passed over.
    closeChannels(table,
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
  }
  // Collects lines until atEnd says stop. It needs atEnd to turn true right after the last line,
  // whether or not that line has an end; otherwise the last readLine would throw.
  std::vector<std::string> readAll(int channel) {
    std::vector<std::string> lines;
    while (!atEnd(table, channel)) lines.push_back(readLine(table, channel));
    return lines;
  }
  // Gives the raw descriptor, so a test can ask the kernel for its offset or flags without going
  // through the channel functions.
  int fdOf(int channel) { return table.channels[static_cast<std::size_t>(channel)].fd; }

  WorkingFolder folder;
  test::ScriptedSystemCalls calls;
  ChannelTable table;
};

// Columns count from 1 and tabTo names the column where the next character goes. From column 1, a
// tab to 10 writes nine spaces. After ABCDEF the column is 7, so a tab to 3 ends the line and
// writes two spaces on the next. The two bytes of one accented character move the column from 1 to
// 2, so a tab to 4 adds two spaces.
TEST_F(ChannelsTest, WritesBuildLinesWithColumnsAndCrLf) {
  using Steps = std::function<void(ChannelTable&)>;
  const std::string sixty(60, 'T');
  struct Case {
    const char* what;
    Steps steps;
    std::string bytes;
  };
  const Case cases[] = {
      {"tab to 10 at a line start writes nine spaces",
       [](ChannelTable& t) {
         tabTo(t, 3, 10);
         writeLine(t, 3, "X");
       },
       "         X\r\n"},
      {"tab to 61 after 60 characters writes nothing",
       [&](ChannelTable& t) {
         writeText(t, 3, sixty);
         tabTo(t, 3, 61);
         writeLine(t, 3, " 03-07-1994");
       },
       sixty + " 03-07-1994\r\n"},
      {"tab to a passed column goes on at that column of the next line",
       [](ChannelTable& t) {
         writeText(t, 3, "ABCDEF");
         tabTo(t, 3, 3);
         writeLine(t, 3, "x");
       },
       "ABCDEF\r\n  x\r\n"},
      {"a line end starts the column again",
       [](ChannelTable& t) {
         writeLine(t, 3, "ABCDEF");
         tabTo(t, 3, 4);
         writeText(t, 3, "x");
       },
       "ABCDEF\r\n   x"},
      {"text then a line end is one line",
       [](ChannelTable& t) {
         writeText(t, 3, "AB");
         writeText(t, 3, "CD");
         writeLine(t, 3, "EF");
       },
       "ABCDEF\r\n"},
      {"an empty line", [](ChannelTable& t) { writeLine(t, 3, ""); }, "\r\n"},
      {"a character of several bytes takes one column",
       [](ChannelTable& t) {
         writeText(t, 3, "\xC3\xA9");
         tabTo(t, 3, 4);
         writeLine(t, 3, "|");
       },
       "\xC3\xA9  |\r\n"},
  };
  for (const Case& c : cases) {
    // Every case reuses the same file and channel. Opening for writing empties the file, so the
    // bytes compared are those of this case alone.
    openForWriting(table, "OUT.TXT", 3);
    c.steps(table);
    closeChannels(table, {3});
    EXPECT_EQ(readFile("OUT.TXT"), c.bytes) << c.what;
  }
}

// A line ends at LF, with a CR directly before it dropped too. A CR with no LF after it is text,
// so the reader has to look at the next byte before it can decide, even when that byte comes with
// another read.
TEST_F(ChannelsTest, ReadsLinesWithAnyLineEnd) {
  // At 200,000 characters the line spans more than three chunks of 64 KiB, so it has to be put
  // together from several reads.
  const std::string longLine(200000, 'L');
  const std::string chunkMinusOne(64 * 1024 - 1, 'C');  // its CR ends one read, LF the next
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF only", "one\ntwo\n", {"one", "two"}},
      {"a last line without an end", "one\r\ntwo", {"one", "two"}},
      {"empty lines", "\r\n\n\r\n", {"", "", ""}},
      {"a lone CR stays in the line", "a\rb\r\n", {"a\rb"}},
      {"an empty file", "", {}},
      {"a line longer than any read", longLine + "\r\nnext", {longLine, "next"}},
      {"CR LF across two reads", chunkMinusOne + "\r\nz\r\n", {chunkMinusOne, "z"}},
  };
  for (const Case& c : cases) {
    writeFile("IN.TXT", c.bytes);
    openForReading(table, "IN.TXT", 1);
    EXPECT_EQ(readAll(1), c.lines) << c.what;
    // The end is asked for a second time because atEnd must keep its answer, and reading past it
    // must throw instead of returning an empty line, which a file may really contain.
    EXPECT_TRUE(atEnd(table, 1)) << c.what;
    EXPECT_THROW(readLine(table, 1), Failure) << c.what;
    EXPECT_TRUE(isOpen(table, 1)) << c.what;  // a failed read leaves the channel open
    closeChannels(table, {1});
  }
}

// Read in pieces, the same cases give the same lines, and no piece is longer than asked.
TEST_F(ChannelsTest, ReadsLinesInBoundedPieces) {
  const std::string longLine(200000, 'L');
  const std::string chunkMinusOne(64 * 1024 - 1, 'C');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"a last line without an end", "one\r\ntwo", {"one", "two"}},
      {"empty lines", "\r\n\n\r\n", {"", "", ""}},
      {"a lone CR stays in the line", "a\rb\r\n", {"a\rb"}},
      {"CR LF at a piece's end", "abcdefg\r\nz", {"abcdefg", "z"}},
      {"a lone CR at a piece's end", "abcdefg\rhijklmn", {"abcdefg\rhijklmn"}},
      {"LF right after a full piece", "abcdefgh\nz\n", {"abcdefgh", "z"}},
      {"a line longer than any read", longLine + "\r\nnext", {longLine, "next"}},
      {"CR LF across two reads", chunkMinusOne + "\r\nz\r\n", {chunkMinusOne, "z"}},
      {"a last line that ends with a whole piece", "abcdefghabcdefgh", {"abcdefghabcdefgh"}},
  };
  // With pieces of 8 the short cases fall on the boundary: in abcdefg CR LF the CR would be the
  // eighth character, yet it belongs to the line end and must not come out as text. With 1000 the
  // short lines fit in one piece and just the long ones are split.
  for (const std::size_t most : {std::size_t{8}, std::size_t{1000}}) {
    for (const Case& c : cases) {
      writeFile("IN.TXT", c.bytes);
      openForReading(table, "IN.TXT", 1);
      std::vector<std::string> lines;
      std::string piece;
      std::string line;
      while (!atEnd(table, 1)) {
        // The result tells whether the line ended with this piece. For abcdefgh followed by LF the
        // loop accepts a full piece that already reports the end, or a full piece and then an
        // empty one that does; both give one line.
        const bool whole = readLinePiece(table, 1, piece, most);
        EXPECT_LE(piece.size(), most) << c.what;
        line += piece;
        // The exchange hands over the finished line and leaves an empty one for the next pieces.
        // Empty lines in the file are kept, because the push depends on the flag and not on the
        // text.
        if (whole) lines.push_back(std::exchange(line, {}));
      }
      // A last line without an end may run out without having been reported whole, so what was
      // gathered is added here. Sixteen characters in pieces of 8 must give one line, with no
      // empty one after it.
      if (!line.empty()) lines.push_back(line);
      EXPECT_EQ(lines, c.lines) << c.what << ", pieces of " << most;
      EXPECT_THROW(readLinePiece(table, 1, piece, most), Failure) << c.what;
      closeChannels(table, {1});
    }
  }
}

// A line 1 too long to name a file is cut after the longest name, so it stays too long;
// the next line is read whole after it.
TEST_F(ChannelsTest, ANameLineIsCutAfterTheLongestName) {
  writeFile("IN.TXT", std::string(300000, 'N') + "\r\nnext\r\n");
  openForReading(table, "IN.TXT", 1);
  // Of the 300,000 characters the first 4096 are returned and the other 295,904 are dropped with
  // the line end. If they stayed unread, the next readLine would return the rest of the N's.
  EXPECT_EQ(readNameLine(table, 1), std::string(4096, 'N'));
  EXPECT_EQ(readLine(table, 1), "next");
}

// A channel number carries one open file at a time, for reading or for writing. After a close the
// same number may be opened again in the other direction.
TEST_F(ChannelsTest, AChannelOpensOnceUntilClosed) {
  writeFile("IN.TXT", "x\r\n");
  openForReading(table, "IN.TXT", 1);
  EXPECT_THROW(openForReading(table, "IN.TXT", 1), Failure);
  EXPECT_THROW(openForWriting(table, "OTHER.TXT", 1), Failure);
  // The check for a channel in use has to come before the file is touched; otherwise a refused
  // open would still create, or empty, the named file.
  EXPECT_FALSE(std::filesystem::exists("OTHER.TXT"));
  EXPECT_EQ(readLine(table, 1), "x");  // the open channel is untouched
  closeChannels(table, {1});
  EXPECT_FALSE(isOpen(table, 1));
  openForWriting(table, "IN.TXT", 1);
  EXPECT_TRUE(isOpen(table, 1));
  closeChannels(table, {1});
  EXPECT_TRUE(calls.held.empty());
}

TEST_F(ChannelsTest, ClosingChannelsThatAreNotOpenDoesNothing) {
  closeChannels(table, {1, 3});
  // Numbers outside the table are ignored by closing, so they must be checked before they are used
  // as an index. Opening treats them differently and throws.
  closeChannels(table, {0, -1, highestChannel + 1});
  EXPECT_FALSE(isOpen(table, 1));
  EXPECT_FALSE(isOpen(table, 3));
  // A channel that is not open counts as being at its end, so a loop that reads until atEnd stops
  // at once.
  EXPECT_TRUE(atEnd(table, 1));
}

TEST_F(ChannelsTest, OpeningForWritingEmptiesAnExistingFile) {
  writeFile("OUT.TXT", "old contents\r\n");
  openForWriting(table, "OUT.TXT", 3);
  // The size is taken before the first write, which shows that opening itself empties the file. A
  // channel opened and closed without a write therefore leaves an empty file.
  EXPECT_EQ(std::filesystem::file_size("OUT.TXT"), 0u);
  writeLine(table, 3, "new");
  closeChannels(table, {3});
  EXPECT_EQ(readFile("OUT.TXT"), "new\r\n");
}

// A name is matched to an existing entry without regard to case, and a backslash separates folders
// just as a slash does.
TEST_F(ChannelsTest, NamesAreCaseBlindForReadingAndWriting) {
  std::filesystem::create_directory("DATA");
  writeFile("DATA/X.CTL", "control\r\n");
  openForReading(table, "data\\x.ctl", 1);
  EXPECT_EQ(readLine(table, 1), "control");
  closeChannels(table, {1});

  openForWriting(table, "Data/X.Ctl", 3);
  writeLine(table, 3, "rewritten");
  closeChannels(table, {3});
  EXPECT_EQ(readFile("DATA/X.CTL"), "rewritten\r\n");
  // Counting the entries shows that writing went to the existing X.CTL. Creating a second file as
  // X.Ctl would leave two entries here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("DATA"), {}), 1);

  // Two files whose names differ just in case need a case-sensitive file system. The exact
  // spelling picks its own file; a third spelling fits both equally well, so opening it fails
  // instead of choosing one.
  writeFile("twin.ctl", "lower\r\n");
  writeFile("TWIN.CTL", "upper\r\n");
  openForReading(table, "TWIN.CTL", 1);
  EXPECT_EQ(readLine(table, 1), "upper");
  closeChannels(table, {1});
  EXPECT_THROW(openForReading(table, "Twin.ctl", 1), Failure);
  EXPECT_THROW(openForWriting(table, "Twin.ctl", 3), Failure);
  EXPECT_FALSE(isOpen(table, 1));
  EXPECT_FALSE(isOpen(table, 3));
}

TEST_F(ChannelsTest, DriveLettersNameThisMachine) {
  std::filesystem::create_directory("DATA");
  writeFile("X.CTL", "here\r\n");
  writeFile("DATA/Y.CTL", "there\r\n");
  // The folder's own path keeps its forward slashes while the rest uses backslashes, so this name
  // mixes both after the drive letter.
  std::string absolute = "C:" + folder.path.string() + "\\DATA\\Y.CTL";
  // The drive letter is dropped, whichever it is: C: and D: lead to the same files. What follows
  // is taken from the current folder unless it begins with a slash, as the absolute case does.
  const std::pair<std::string, std::string> cases[] = {
      {"C:X.CTL", "here"},
      {"c:x.ctl", "here"},
      {absolute, "there"},
      {"D:DATA\\Y.CTL", "there"},
  };
  for (const auto& [name, line] : cases) {
    openForReading(table, name, 1);
    EXPECT_EQ(readLine(table, 1), line) << name;
    closeChannels(table, {1});
  }
}

TEST_F(ChannelsTest, OpeningFailsAndLeavesTheChannelClosed) {
  std::filesystem::create_directory("FOLDER");
  // The length is given so that the NUL stays inside the string. A system call would stop at it
  // and open a file named A instead, so such a name has to be refused.
  const std::string withNul("A\0B", 3);
  const std::string reading[] = {"MISSING.TXT",    "FOLDER", "",  withNul,
                                 "NOWHERE\\X.TXT", "PRN",    "C:"};
  for (const std::string& name : reading) {
    EXPECT_THROW(openForReading(table, name, 1), Failure) << name;
    EXPECT_FALSE(isOpen(table, 1)) << name;
  }
  const std::string writing[] = {"FOLDER", "", withNul, "NOWHERE/X.TXT", "FOLDER/"};
  for (const std::string& name : writing) {
    EXPECT_THROW(openForWriting(table, name, 3), Failure) << name;
    EXPECT_FALSE(isOpen(table, 3)) << name;
  }
  // Channel numbers run from 1 to highestChannel; the numbers just outside both ends are refused
  // on opening.
  EXPECT_THROW(openForReading(table, "X", 0), Failure);
  EXPECT_THROW(openForWriting(table, "X", highestChannel + 1), Failure);
  // Some of these names may fail after a descriptor was obtained, for example a folder, which the
  // system lets a program open for reading. Nothing may be left held after the failure.
  EXPECT_TRUE(calls.held.empty());
}

TEST_F(ChannelsTest, AnUnreadableFileCannotBeOpened) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
  writeFile("SECRET.TXT", "x\r\n");
  // Deleting the file later needs rights on the folder and not on the file, so the temporary
  // folder can still be removed.
  std::filesystem::permissions("SECRET.TXT", std::filesystem::perms::none);
  EXPECT_THROW(openForReading(table, "SECRET.TXT", 1), Failure);
  EXPECT_FALSE(isOpen(table, 1));
}

TEST_F(ChannelsTest, AFullDiskFailsTheWrite) {
  // The device accepts being opened but answers a write with ENOSPC, which gives a real full-disk
  // error without scripting one.
  openForWriting(table, "/dev/full", 3);
  EXPECT_THROW(writeLine(table, 3, "lost"), Failure);
  EXPECT_THROW(writeText(table, 3, "lost"), Failure);
  // Column 20 lies ahead of anything written so far, so the tab has spaces to send and meets the
  // same error.
  EXPECT_THROW(tabTo(table, 3, 20), Failure);
  closeChannels(table, {3});
}

TEST_F(ChannelsTest, AReadErrorIsNeverTakenForTheEndOfTheFile) {
  writeFile("IN.TXT", "one\r\n");
  openForReading(table, "IN.TXT", 1);
  EXPECT_EQ(readLine(table, 1), "one");
  // The scripted error hits one coming read and is then used up, which is why it is set again
  // before the next step. The first readLine has taken all the buffered text, so atEnd has to go
  // to the file and meets the error.
  calls.fail("read", EIO);
  EXPECT_FALSE(atEnd(table, 1));  // the error stands where more of the file might be
  calls.fail("read", EIO);
  EXPECT_THROW(readLine(table, 1), Failure);
  EXPECT_TRUE(atEnd(table, 1));  // read again, the file really ends there
}

TEST_F(ChannelsTest, AFailedCallIsAFailure) {
  writeFile("IN.TXT", "one\r\ntwo\r\n");
  openForReading(table, "IN.TXT", 1);
  // The failure is injected before the real read, so the file offset has not moved and the next
  // readLine still starts at the first line.
  calls.fail("read", EIO);
  EXPECT_THROW(readLine(table, 1), Failure);
  EXPECT_EQ(readLine(table, 1), "one");  // the next read goes on where the file stood

  openForWriting(table, "OUT.TXT", 3);
  // A write that failed outright is reported once and its text is dropped. It must not be kept and
  // sent along with the next line, so the file ends up with the second line alone.
  calls.fail("write", ENOSPC);
  EXPECT_THROW(writeLine(table, 3, "lost"), Failure);
  writeLine(table, 3, "kept");
  closeChannels(table, {1, 3});
  EXPECT_EQ(readFile("OUT.TXT"), "kept\r\n");
}

// Gathered writes wait for the flush and then go out in one write; an interrupted or short
// write is gone on from, so the file gets every byte once, in order.
TEST_F(ChannelsTest, GatheredWritesGoOutTogetherWholeAfterInterruptions) {
  struct Case {
    const char* what;
    std::function<void()> trouble;
    long writes;  // the write calls the flush makes
  };
  // The gathered text is 12 bytes: three spaces, abc, two line ends of two bytes each, and de. At
  // four bytes a write that takes 3 calls. At five, with the second call interrupted, it goes 5,
  // nothing, 5, 2, which makes 4 calls.
  const std::vector<Case> cases{
      {"a whole write", [] {}, 1},
      {"a write interrupted", [this] { calls.fail("write", EINTR); }, 2},
      {"writes of four bytes at most", [this] { calls.shortenWrites(4); }, 3},
      {"short writes, the second interrupted",
       [this] {
         calls.shortenWrites(5);
         calls.fail("write", EINTR, 2);
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openForWriting(table, "OUT.TXT", 3);
    gatherWrites(table, 3);
    tabTo(table, 3, 4);
    writeText(table, 3, "ab");
    writeLine(table, 3, "c");
    writeLine(table, 3, "");
    writeText(table, 3, "de");
    EXPECT_EQ(readFile("OUT.TXT"), "");
    // The counter runs on over all cases, so the flush is measured as a difference. The trouble is
    // set after this point, with the text already gathered, so that it strikes the flush.
    const long before = calls.count("write");
    c.trouble();
    flushWrites(table, 3);
    // Zero lifts the limit on the write size; otherwise the direct writes below and the next case
    // would still be cut short.
    calls.shortenWrites(0);
    EXPECT_EQ(readFile("OUT.TXT"), "   abc\r\n\r\nde");
    EXPECT_EQ(calls.count("write") - before, c.writes);
    writeText(table, 3, "f");  // no longer gathered, and the column went on
    // The last line holds def, so the column is 4 and a tab to 6 adds two spaces. Gathered text
    // has to count towards the column just as sent text does.
    tabTo(table, 3, 6);
    EXPECT_EQ(readFile("OUT.TXT"), "   abc\r\n\r\ndef  ");
    closeChannels(table, {3});
  }
}

// Besides an explicit flush, three things send gathered text: settling the table, closing the
// channel, and the text growing too large to hold.
TEST_F(ChannelsTest, GatheredWritesAreSentBySettlingClosingAndTheirOwnSize) {
  openForWriting(table, "A.TXT", 3);
  openForWriting(table, "B.TXT", 4);
  gatherWrites(table, 3);
  gatherWrites(table, 4);
  writeLine(table, 3, "settled");
  writeLine(table, 4, "closed");
  settleChannels(table);
  EXPECT_EQ(readFile("A.TXT"), "settled\r\n");
  // The text settled and its line end are 9 bytes, and the descriptor's own offset has to agree
  // with them.
  EXPECT_EQ(::lseek(fdOf(3), 0, SEEK_CUR), 9);
  closeChannels(table, {4});
  EXPECT_EQ(readFile("B.TXT"), "closed\r\n");

  openForWriting(table, "C.TXT", 4);
  gatherWrites(table, 4);
  const std::string piece(1000, 'x');
  // In all 100,000 bytes are written. At least 65,536 must have reached the file before the flush,
  // so no more than 34,464 may still be waiting, and the second bound shows that some are.
  for (int i = 0; i < 100; ++i) writeText(table, 4, piece);
  const std::size_t early = readFile("C.TXT").size();
  EXPECT_GE(early, std::size_t{64} * 1024);  // what waits stays under 64 KiB
  EXPECT_LT(early, std::size_t{100} * 1000);
  flushWrites(table, 4);
  EXPECT_EQ(readFile("C.TXT").size(), std::size_t{100} * 1000);
}

TEST_F(ChannelsTest, AGatheredWriteThatFailsIsAFailureAtTheFlush) {
  openForWriting(table, "/dev/full", 3);
  gatherWrites(table, 3);
  // No failure here: the text just goes into memory, and the device is not asked until the flush.
  // A caller that gathers must therefore expect the error there.
  writeLine(table, 3, "lost");
  EXPECT_THROW(flushWrites(table, 3), Failure);
  EXPECT_THROW(writeLine(table, 3, ""), Failure);  // it writes (and fails) as it goes again
  closeChannels(table, {3});
}

// Runs of whole lines come as the file holds them; what is not a whole line in the
// read-ahead is left to readLinePiece.
TEST_F(ChannelsTest, RunsOfWholeLinesComeAsTheFileHoldsThem) {
  const std::string longLine(200000, 'L');
  writeFile("IN.TXT", "one\r\ntwo\nthree\r\n" + longLine + "\nlast");
  openForReading(table, "IN.TXT", 1);
  std::string_view run;
  std::string piece;
  ASSERT_TRUE(readLineRun(table, 1, run));
  EXPECT_EQ(run, "one\r\ntwo\nthree\r\n");
  // The long line is longer than two reads: in pieces, and no run while it is under way.
  EXPECT_FALSE(readLineRun(table, 1, run));
  EXPECT_TRUE(run.empty());
  // The long line has 200,000 characters, so the first piece of 100,000 does not end it. The
  // second takes exactly the rest and reports the end, with no empty piece after it.
  EXPECT_FALSE(readLinePiece(table, 1, piece, 100000));
  EXPECT_FALSE(readLineRun(table, 1, run));
  EXPECT_TRUE(readLinePiece(table, 1, piece, 100000));
  EXPECT_EQ(piece, longLine.substr(100000));
  // The last line has no line end: no run, then the line itself.
  EXPECT_FALSE(readLineRun(table, 1, run));
  EXPECT_EQ(readLine(table, 1), "last");
  EXPECT_TRUE(atEnd(table, 1));
  // At the end of the file a run is refused with false, where readLine would throw, so a caller
  // can try for a run first without asking atEnd.
  EXPECT_FALSE(readLineRun(table, 1, run));
}

// Reading ahead moves the descriptor past what the caller has consumed. Settling moves it back to
// the channel's logical position, which matters to whoever uses the descriptor directly
// afterwards.
TEST_F(ChannelsTest, SettlingLeavesEachDescriptorAtItsChannelsPosition) {
  writeFile("IN.TXT", "one\r\ntwo\nthree\r\nfour");
  openForReading(table, "IN.TXT", 1);
  openForWriting(table, "OUT.TXT", 3);
  EXPECT_EQ(readLine(table, 1), "one");
  EXPECT_EQ(readLine(table, 1), "two");
  writeText(table, 3, "abc");
  settleChannels(table);
  // The lines one with CR LF and two with LF take 5 and 4 bytes, so the offset is 9, although the
  // read-ahead may have taken all 20 bytes. The line three adds 7 and gives 16, and four without
  // an end gives 20.
  EXPECT_EQ(::lseek(fdOf(1), 0, SEEK_CUR), 9);
  EXPECT_EQ(::lseek(fdOf(3), 0, SEEK_CUR), 3);
  // The shell goes on reading where it left off, and settling again changes nothing.
  EXPECT_EQ(readLine(table, 1), "three");
  settleChannels(table);
  EXPECT_EQ(::lseek(fdOf(1), 0, SEEK_CUR), 16);
  EXPECT_EQ(readLine(table, 1), "four");
  settleChannels(table);
  EXPECT_EQ(::lseek(fdOf(1), 0, SEEK_CUR), 20);
  EXPECT_TRUE(atEnd(table, 1));
}

TEST_F(ChannelsTest, TheNullDeviceTakesEverythingAndGivesNothing) {
  // The device name is recognised in either case and with or without a colon, and must not end up
  // as a file of that name in the folder.
  for (const char* name : {"NUL", "nul:"}) {
    openForWriting(table, name, 2);
    writeLine(table, 2, "gone");
    closeChannels(table, {2});
    openForReading(table, name, 2);
    EXPECT_TRUE(atEnd(table, 2));
    closeChannels(table, {2});
  }
  EXPECT_FALSE(std::filesystem::exists("NUL"));
  EXPECT_TRUE(calls.held.empty());
}

TEST_F(ChannelsTest, TheConsoleDeviceWritesThroughTheConsole) {
  std::string shown;
  // The writer refers to a local string, while the table belongs to the fixture and lives longer.
  // The channel is therefore closed inside the test, before the string goes.
  table.consoleWriter = [&](std::string_view text) { shown += text; };
  openForWriting(table, "con:", 3);
  EXPECT_GT(fdOf(3), 2);  // a descriptor of its own for a program handed the channel
  writeText(table, 3, "AB");
  tabTo(table, 3, 5);
  writeLine(table, 3, "C");
  closeChannels(table, {3});
  // On the console a line ends with CR alone, unlike the CR LF of a file. Tabs work the same way:
  // after AB the column is 3, so a tab to 5 gives two spaces.
  EXPECT_EQ(shown, "AB  C\r");
  EXPECT_TRUE(calls.held.empty());
}

TEST_F(ChannelsTest, NoDescriptorOfAChannelSurvivesAnExecOfItsOwn) {
  writeFile("IN.TXT", "x\r\n");
  openForReading(table, "IN.TXT", 1);
  openForWriting(table, "OUT.TXT", 3);
  openForWriting(table, "NUL", 4);
  openForWriting(table, "CON", 5);
  // One channel of each kind is checked, a file read, a file written, the null device and the
  // console, since each may get its descriptor in a different way.
  for (int channel : {1, 3, 4, 5}) {
    EXPECT_TRUE(::fcntl(fdOf(channel), F_GETFD) & FD_CLOEXEC) << channel;
  }
}

TEST_F(ChannelsTest, APrinterThatCannotStartIsAFailure) {
  // The spawn is made to fail after the pipe to the printer program exists, so opening has to undo
  // its own earlier steps before it throws.
  calls.fail("spawn", EAGAIN, 0);
  EXPECT_THROW(openForWriting(table, "LPT1", 4), Failure);
  EXPECT_FALSE(isOpen(table, 4));
  EXPECT_TRUE(calls.held.empty());  // both ends of the pipe closed again
}

}  // namespace
}  // namespace mibo
