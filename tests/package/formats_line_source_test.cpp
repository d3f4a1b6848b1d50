/*
 * Checks how text is cut into lines and how those lines are counted, both from memory and from a
 * descriptor. Two sources made for the tests override fill() to decide how the bytes arrive, one
 * at a time or as one huge line, and allLines() drains a source through next(). The descriptor
 * tests set up files, pipes, a memory mapping and signals so that reads start mid-file, come
 * short, fail or are interrupted. Where a second thread writes to a pipe, it closes its end so
 * that the reader sees the end of the input, and it is joined before the read end is closed.
 */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace mibo::formats {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> allLines(LineSource& source) {
  std::vector<std::string> lines;
  std::string_view line;
  while (source.next(line)) lines.emplace_back(line);
  return lines;
}

// Hands out its text one byte per read, as a slow pipe does.
class TricklingSource : public LineSource {
 public:
  explicit TricklingSource(std::string text, std::size_t limit = defaultLineLimit)
      : LineSource("trickle", 0, limit), text_(std::move(text)) {}

 protected:
  // One byte is given however much room is offered, so a CR and its LF come in separate calls.
  // Returning 0 means the end of the text.
  long fill(char* into, std::size_t size) override {
    if (position_ == text_.size() || size == 0) return 0;
    *into = text_[position_++];
    return 1;
  }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

// A long line of "x" then a short one, made as it is read; remembers the most room asked.
class LongLineSource : public LineSource {
 public:
  LongLineSource(std::size_t length, std::size_t limit)
      : LineSource("long", 0, limit), text_(std::string(length, 'x')) {}
  std::size_t mostAsked = 0;

 protected:
  long fill(char* into, std::size_t size) override {
    // Taken before the count is cut down, so it records the room offered, not the bytes handed
    // over.
    mostAsked = std::max(mostAsked, size);
    static constexpr std::string_view tail = "\nafter\n";
    std::size_t total = text_.size() + tail.size();
    // The count falls to 0 once text and tail are both given, which ends the input.
    std::size_t count = std::min({size, blockSize, total - position_});
    for (std::size_t i = 0; i < count; ++i, ++position_) {
      // Positions past the run of "x" index into the tail: with a length of 5, position 5 gives
      // tail[0], the line end, and position 6 gives the "a" of "after".
      into[i] = position_ < text_.size() ? 'x' : tail[position_ - text_.size()];
    }
    return static_cast<long>(count);
  }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

struct LineCase {
  std::string text;
  std::vector<std::string> lines;
};

TEST(LineSource, EndsLinesAtLfAndCrLfAndDropsOnlyTheEndingCr) {
  // Empty text has no line, but a lone LF has one empty line. Just one CR goes with the line end:
  // "x\r\r\n" keeps its first CR, while "a\r" at the end of the text loses its CR without any LF.
  const std::vector<LineCase> cases = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r", {"a"}},
      {"a\rb\r\n", {"a\rb"}},
      {"x\r\r\n", {"x\r"}},
      {"\r\n\r\n", {"", ""}},
      {"one\n\ntwo\n", {"one", "", "two"}},
  };
  // Each text is read twice, because a CR at the end of one read cannot be judged until the next
  // byte or the end of the text is seen.
  for (const LineCase& c : cases) {
    StringLineSource whole(c.text);
    EXPECT_EQ(allLines(whole), c.lines) << "text " << ::testing::PrintToString(c.text);
    TricklingSource trickle(c.text);
    EXPECT_EQ(allLines(trickle), c.lines) << "trickled " << ::testing::PrintToString(c.text);
  }
}

TEST(LineSource, NumbersLinesAfterTheLinesBefore) {
  // Seven lines are taken as already read, so the first line here is 8. A next() that finds the
  // end leaves the number at 9. The bytes are counted with their line ends: 6 + 7 = 13.
  StringLineSource source("first\nsecond\n", "control", 7);
  EXPECT_EQ(source.lineNumber(), 7);
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(source.lineNumber(), 8);
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(source.lineNumber(), 9);
  EXPECT_FALSE(source.next(line));
  EXPECT_EQ(source.lineNumber(), 9);
  EXPECT_EQ(source.bytesConsumed(), 13u);
}

TEST(LineSource, RefusesALineOverTheLimitAndReadsOnAfterIt) {
  for (std::string text : {"short\n" + std::string(25, 'x') + "\nafter\n",
                           "short\r\n" + std::string(25, 'x') + "\r\nafter"}) {
    for (bool trickled : {false, true}) {
      std::unique_ptr<LineSource> source =
          trickled ? std::unique_ptr<LineSource>(new TricklingSource(text, 10))
                   : std::make_unique<StringLineSource>(text, "text", 0, 10);
      std::string_view line;
      ASSERT_TRUE(source->next(line));
      EXPECT_EQ(line, "short");
      try {
        source->next(line);
        ADD_FAILURE() << "a line of 25 characters was taken under a limit of 10";
      } catch (const FormatError& error) {
        EXPECT_EQ(error.problem().line, 2);
        EXPECT_EQ(error.problem().message, "the line is longer than 10 characters");
      }
      ASSERT_TRUE(source->next(line));
      EXPECT_EQ(line, "after");
      EXPECT_EQ(source->lineNumber(), 3);
      EXPECT_FALSE(source->next(line));
    }
  }
}

TEST(LineSource, TakesALineOfExactlyTheLimitWithItsCrLf) {
  // The CR does not count towards the limit. Read byte by byte, the first line stands at 11
  // characters before its LF shows that the last one belongs to the line end, so a source must not
  // refuse it too early.
  TricklingSource source(std::string(10, 'y') + "\r\n" + std::string(10, 'z'), 10);
  EXPECT_THAT(allLines(source), ElementsAre(std::string(10, 'y'), std::string(10, 'z')));
}

TEST(LineSource, KeepsMemoryBoundedOnAHugeLine) {
  constexpr std::size_t limit = 1024 * 1024;
  // The line is 40 MiB against a limit of 1 MiB. The room offered to fill() stands for the size of
  // the buffer: it must stay a little above 2 MiB, however long the line is.
  LongLineSource source(40 * limit, limit);
  std::string_view line;
  EXPECT_THROW(source.next(line), FormatError);
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "after");
  EXPECT_EQ(source.lineNumber(), 2);
  EXPECT_LE(source.mostAsked, 2 * (limit + 2 * LineSource::blockSize));
}

TEST(LineSource, SkipsALineOfAnyLength) {
  StringLineSource source(std::string(100, 'x') + "\nkept\n", "text", 0, 10);
  EXPECT_TRUE(source.skipLine());
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "kept");
  EXPECT_EQ(source.lineNumber(), 2);
  EXPECT_FALSE(source.skipLine());
}

// Owns the descriptor and the name, and closes and removes the file when it ends, so it must
// outlive a source reading from fd(). After construction the descriptor stands behind the bytes
// written, and a reader has to seek first.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes) {
    // A writable array, because mkstemp() puts the final name into it; path_ is taken from it
    // afterwards.
    char pattern[] = "/tmp/mibo-formats-XXXXXX";
    fd_ = ::mkstemp(pattern);
    path_ = pattern;
    EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  ~TemporaryFile() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string path_;
};

TEST(FdLineSource, ReadsFromWhereTheDescriptorStands) {
  TemporaryFile file("header\nEND\n1 2\n3 4\n");
  ASSERT_EQ(::lseek(file.fd(), 11, SEEK_SET), 11);
  FdLineSource source(file.fd(), "control", 2);
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "1 2");
  EXPECT_EQ(source.lineNumber(), 3);
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "3 4");
  EXPECT_FALSE(source.next(line));
}

TEST(FdLineSource, ReadsAPipeThatDeliversOneByteAtATime) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "row " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Writing on a second thread lets the reader meet an empty pipe between bytes.
  std::thread writer([&] {
    for (char c : text) {
      if (::write(ends[1], &c, 1) != 1) break;
    }
    ::close(ends[1]);
  });
  FdLineSource source(ends[0], "pipe");
  std::vector<std::string> lines = allLines(source);
  writer.join();
  ::close(ends[0]);
  ASSERT_EQ(lines.size(), 300u);
  EXPECT_EQ(lines[0], "row 0");
  EXPECT_EQ(lines[299], "row 299");
  EXPECT_EQ(source.lineNumber(), 300);
}

// A read that fails part way: the lines before it are given, then the failure is told
// with the line it stopped at, never taken for the end of the file.
TEST(FdLineSource, TellsAReadErrorMidFile) {
  const long page = ::sysconf(_SC_PAGESIZE);
  char* pages = static_cast<char*>(
      ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(::munmap(pages + page, page), 0);  // reading on into it fails
  const std::string text = "1 2\n3 4\n5";
  // The text ends exactly at the last mapped byte, so its 9 bytes can be read and whatever follows
  // cannot.
  char* start = pages + page - text.size();
  std::memcpy(start, text.data(), text.size());
  int fd = ::open("/proc/self/mem", O_RDONLY);
  if (fd < 0) {
    ::munmap(pages, page);
    GTEST_SKIP() << "no /proc/self/mem";
  }
  // In /proc/self/mem the file offset is the memory address, so this seek puts the descriptor on
  // the first byte of the text.
  ASSERT_EQ(::lseek(fd, reinterpret_cast<off_t>(start), SEEK_SET), reinterpret_cast<off_t>(start));
  FdLineSource source(fd, "data.dat");
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "1 2");
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "3 4");
  try {
    // The "5" has been read but has no line end. It must not come out as a last line, because the
    // read after it failed.
    source.next(line);
    ADD_FAILURE() << "a failed read was taken for the end";
  } catch (const FormatError& error) {
    EXPECT_EQ(error.problem().file, "data.dat");
    EXPECT_EQ(error.problem().line, 3);
    EXPECT_THAT(error.problem().message, HasSubstr("could not be read"));
  }
  ::close(fd);
  ::munmap(pages, page);
}

TEST(FdLineSource, RetriesAReadInterruptedByASignal) {
  struct sigaction action {};
  // The handler does nothing but has to exist: the default action of SIGUSR1 would end the
  // process, and an ignored signal would interrupt nothing.
  action.sa_handler = [](int) {};
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);  // no SA_RESTART: read gets EINTR
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  pthread_t reader = ::pthread_self();
  std::thread writer([&] {
    // The reader waits on the empty pipe; each signal interrupts its read.
    for (int i = 0; i < 20; ++i) {
      ::pthread_kill(reader, SIGUSR1);
      std::this_thread::yield();
    }
    ASSERT_EQ(::write(ends[1], "late\n", 5), 5);
    ::close(ends[1]);
  });
  FdLineSource source(ends[0], "pipe");
  std::vector<std::string> lines;
  // An exception must not leave the test here, since destroying the writer thread before it is
  // joined would end the program.
  EXPECT_NO_THROW(lines = allLines(source));
  writer.join();
  ::close(ends[0]);
  ::sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_THAT(lines, ElementsAre("late"));
}

}  // namespace
}  // namespace mibo::formats
