#include "platform/Printer.h"

#include <fcntl.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TemporaryFolder.h"
#include "base/Failure.h"
#include "files/Channels.h"
#include "platform/SystemCalls.h"

namespace mibo {
namespace {

using test::readFile;
using test::WorkingFolder;
using test::writeFile;

// PATH for the life of the object, then the old one again.
class PathSetting {
 public:
  explicit PathSetting(const std::string& value) {
    if (const char* old = ::getenv("PATH")) previous_ = old;
    ::setenv("PATH", value.c_str(), 1);
  }
  ~PathSetting() {
    if (previous_) {
      ::setenv("PATH", previous_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  PathSetting(const PathSetting&) = delete;
  PathSetting& operator=(const PathSetting&) = delete;

 private:
  std::optional<std::string> previous_;
};

// A folder of stand-in programs put first on PATH; `lp` appends each job to JOBS.
class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() : path_((bin() / "").string() + ":" + systemPath()) {}

  std::filesystem::path bin() const { return folder.path / "bin"; }
  std::filesystem::path jobs() const { return folder.path / "JOBS"; }
  static std::string systemPath() {
    const char* path = ::getenv("PATH");
    return path ? path : "/usr/bin:/bin";
  }

  // A stand-in `lp` that keeps what it reads when `keep`, then exits with `status`.
  void installLp(bool keep, int status) {
    std::filesystem::create_directories(bin());
    std::string script = "#!/bin/sh\n";
    script += keep ? "cat >> '" + jobs().string() + "'\necho '--- end of job' >> '" +
                         jobs().string() + "'\n"
                   : "";
    script += "exit " + std::to_string(status) + "\n";
    writeFile(bin() / "lp", script);
    std::filesystem::permissions(bin() / "lp", std::filesystem::perms::owner_all);
  }

  WorkingFolder folder;
  std::unique_ptr<Printer> printer = makeLpPrinter(realSystemCalls());

 private:
  PathSetting path_;
};

TEST_F(PrinterTest, LinesArriveInOrderAsOneJob) {
  installLp(true, 0);
  printer->endJob();  // no job open: nothing happens
  printer->line("first");
  printer->line("");
  printer->line("\fthird");
  printer->endJob();
  printer->line("second job");
  printer->endJob();
  EXPECT_EQ(readFile(jobs()),
            "first\r\n\r\n\fthird\r\n--- end of job\n"
            "second job\r\n--- end of job\n");
}

// A run of whole lines reaches lp as the same lines sent one by one would: CR LF after each,
// whatever line end the file gave it, a carriage return inside a line kept.
TEST_F(PrinterTest, RunsOfLinesArriveAsTheirLinesWould) {
  struct Case {
    const char* what;
    std::string run;
    std::string printed;
  };
  const std::string big(300000, 'b');  // more than is sent down the pipe at a time
  const std::vector<Case> cases{
      {"lines ended by CR LF", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"lines ended by LF", "one\ntwo\n", "one\r\ntwo\r\n"},
      {"both, and empty lines", "\n\r\na\nb\r\n\n", "\r\n\r\na\r\nb\r\n\r\n"},
      {"a carriage return inside a line", "a\rb\nc\r\r\n", "a\rb\r\nc\r\r\n"},
      {"a long run", big + "\n" + big + "\r\n", big + "\r\n" + big + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    installLp(true, 0);
    std::filesystem::remove(jobs());
    printer->line("before");
    printer->lines(c.run);
    printer->line("after");
    printer->endJob();
    EXPECT_EQ(readFile(jobs()), "before\r\n" + c.printed + "after\r\n--- end of job\n");
  }
}

TEST_F(PrinterTest, WhatLpSaysNeverReachesTheScreen) {
  std::filesystem::create_directories(bin());
  writeFile(bin() / "lp",
            "#!/bin/sh\ncat > /dev/null\necho 'request id is q-1'\n"
            "echo 'lp: warning' >&2\n");
  std::filesystem::permissions(bin() / "lp", std::filesystem::perms::owner_all);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  printer->line("line");
  printer->endJob();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(PrinterTest, AFailingLpIsAFailure) {
  installLp(true, 1);
  printer->line("line");
  EXPECT_THROW(printer->endJob(), Failure);
  printer->endJob();  // the failed job is over
}

TEST_F(PrinterTest, AnLpThatStopsReadingIsAFailureNotASignal) {
  installLp(false, 0);
  // Four times what the pipe to lp holds, so that the lines cannot all vanish into it.
  const std::string line(1000, 'x');
  bool failed = false;
  for (int i = 0; i < 4000 && !failed; ++i) {
    try {
      printer->line(line);
    } catch (const Failure&) {
      failed = true;
    }
  }
  EXPECT_TRUE(failed);  // the shell is still here: the broken pipe did not end it
}

TEST_F(PrinterTest, AMissingLpIsAFailure) {
  std::filesystem::create_directories(bin());
  PathSetting onlyEmpty(bin().string());
  EXPECT_THROW(printer->line("line"), Failure);
  ChannelTable table;
  table.system = &realSystemCalls();
  EXPECT_THROW(openForWriting(table, "PRN", 3), Failure);
  EXPECT_FALSE(isOpen(table, 3));
}

// PATH entries that name the working folder (empty, ".", relative) hold the user's files,
// never the printer command.
TEST_F(PrinterTest, AnLpAmongTheUsersFilesNeverRuns) {
  installLp(true, 0);
  writeFile(folder.path / "lp", "#!/bin/sh\ncat >> '" + jobs().string() + "'\n");
  std::filesystem::permissions(folder.path / "lp", std::filesystem::perms::owner_all);
  for (const char* path : {"", ":/nonexistent", "/nonexistent::", ".", "bin", "./bin"}) {
    SCOPED_TRACE(path);
    PathSetting relativeOnly(path);
    EXPECT_THROW(printer->line("line"), Failure);
    ChannelTable table;
    table.system = &realSystemCalls();
    EXPECT_THROW(openForWriting(table, "PRN", 3), Failure);
  }
  EXPECT_FALSE(std::filesystem::exists(jobs()));
}

TEST_F(PrinterTest, AFailingLpSaysWhyInTheFirstLineOfItsErrors) {
  std::filesystem::create_directories(bin());
  writeFile(bin() / "lp",
            "#!/bin/sh\ncat > /dev/null\n"
            "printf 'lp: The printer or class does not exist.\\r\\nsecond line\\n' >&2\n"
            "exit 1\n");
  std::filesystem::permissions(bin() / "lp", std::filesystem::perms::owner_all);
  printer->line("line");
  EXPECT_THROW(printer->endJob(), Failure);
  EXPECT_EQ(printer->complaint(), "lp: The printer or class does not exist.");
  installLp(true, 0);  // the next job succeeds and has nothing to say
  printer->line("line");
  printer->endJob();
  EXPECT_EQ(printer->complaint(), "");
}

TEST_F(PrinterTest, APrinterChannelWritesThroughLp) {
  installLp(true, 0);
  ChannelTable table;
  table.system = &realSystemCalls();
  openForWriting(table, "lpt2:", 3);
  EXPECT_TRUE(::fcntl(table.channels[3].fd, F_GETFD) & FD_CLOEXEC);
  writeText(table, 3, "Title");
  tabTo(table, 3, 8);
  writeLine(table, 3, "1994");
  writeLine(table, 3, "end");
  settleChannels(table);
  closeChannels(table, {3});  // waits for lp
  EXPECT_EQ(readFile(jobs()), "Title  1994\r\nend\r\n--- end of job\n");
}

}  // namespace
}  // namespace mibo
