// The shell under resource limits set in its own process: a line larger than its address
// space, a help file whose screens are, a file-size limit reached in a copy, and standard output a
// pipe that was closed. It never aborts and never dies in the middle of an action.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "handoff/BlockFormat.h"
#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view choicePrompt = "     Choice: 1// ";
constexpr std::string_view pauseText = "Press '^' (Shift 6) to stop, any other key to continue";

// The sanitizers reserve terabytes of address space for their shadow memory, so that no
// address-space limit can be set under them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool underSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underSanitizers = true;
#else
constexpr bool underSanitizers = false;
#endif
#else
constexpr bool underSanitizers = false;
#endif

constexpr rlim_t addressSpace = 64 << 20;
constexpr off_t hugeLine = 96 << 20;  // more than the address space on its own
// A help file whose screens are more than the shell's address space while it shows them.
constexpr rlim_t helpAddressSpace = 12 << 20;
constexpr std::uintmax_t helpFileSize = 10 << 20;

// A sparse file of `size` zero bytes (one line without an end), after `head`.
void writeSparse(const fs::path& file, std::string_view head, off_t size, std::string_view tail) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(head.size()) + size), 0);
  ASSERT_EQ(::lseek(fd, 0, SEEK_END), static_cast<off_t>(head.size()) + size);
  ASSERT_EQ(::write(fd, tail.data(), tail.size()), static_cast<ssize_t>(tail.size()));
  ::close(fd);
}

int blockFile(const HandOffBlock& block) {
  const int fd = ::memfd_create("block", MFD_CLOEXEC);
  const std::string text = encodeBlock(block, ConsoleLine{7, 0, 0, 1, 1});
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

TEST(ResourceLimits, AHugeOutputLineIsShownAndPrintedInBoundedMemory) {
  if (underSanitizers) GTEST_SKIP() << "no address-space limit under the sanitizers";
  TemporaryFolder folder("mibo-limits");
  fs::create_directory(folder.path / "printer");
  fs::create_symlink("/bin/cat", folder.path / "printer/lp");  // takes the job, says nothing
  writeSparse(folder.path / "BIG.OUT", "", hugeLine, "\r\nlast line\r\n");
  HandOffBlock block;
  block.controlName = "BIG.CTL";
  block.outputName = "BIG.OUT";
  const int fd = blockFile(block);
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.environment = {{"PATH", (folder.path / "printer").string() + ":/usr/bin:/bin"}};
  options.inheritedFds = {{fd, 100}};
  options.limits = {{RLIMIT_AS, addressSpace}};
  TerminalHarness run(options);
  ::close(fd);

  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText(pauseText)) << run.screenText();  // inside the line
  run.type("^");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type("y\r");
  EXPECT_TRUE(run.waitForText(choicePrompt, 60s)) << run.screenText();
  EXPECT_EQ(run.screenText().find("could not"), std::string::npos) << run.screenText();
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(ResourceLimits, AHugeControlFileLineIsReadInBoundedMemory) {
  if (underSanitizers) GTEST_SKIP() << "no address-space limit under the sanitizers";
  struct Case {
    const char* what;
    std::string head;
    std::string tail;
    std::string_view shown;
  };
  const Case cases[] = {
      // Line 1 names the output: far too long for a file name.
      {"line 1", "", "\r\nTitle\r\nEND\r\n12\r\n",
       "Error.  The Control File seems to be incomplete."},
      // A title line is copied into the output in pieces, and the analysis starts.
      {"a title line", "ANOVA.OUT\r\n", "\r\nEND\r\n12\r\n", "Mibo stand-in: AOVCALC.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder folder("mibo-limits");
    writeSparse(folder.path / "ANOVA.CTL", c.head, hugeLine, c.tail);
    TerminalOptions options = loggingStandinOptions(folder.path, folder.path / "log");
    options.limits = {{RLIMIT_AS, addressSpace}};
    TerminalHarness run(options);
    ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
    run.type("1\r");
    ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
    run.type("ANOVA.CTL\r");
    ASSERT_TRUE(run.waitForText(c.shown, 60s)) << run.screenText();
    if (!c.head.empty()) {
      EXPECT_TRUE(run.waitForText("Press Enter to return to Mibo"));
      EXPECT_GT(fs::file_size(folder.path / "ANOVA.OUT"), static_cast<std::uintmax_t>(hugeLine));
    }
    run.kill(SIGTERM);
  }
}

// A help file without page marks is shown to its end before the next key is read: its
// screens go out as they are made instead of gathering in memory.
TEST(ResourceLimits, ALongHelpFileWithoutPageMarksIsShownInBoundedMemory) {
  if (underSanitizers) GTEST_SKIP() << "no address-space limit under the sanitizers";
  TemporaryFolder folder("mibo-limits");
  {
    std::string lines;
    for (int i = 0; i < 4096; ++i)
      lines += std::string(78, static_cast<char>('a' + i % 26)) + "\r\n";
    std::ofstream out(folder.path / "AOVHELP.HLP", std::ios::binary);
    for (std::uintmax_t written = 0; written < helpFileSize; written += lines.size()) out << lines;
    out << "the last help line\r\n";
  }
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.limits = {{RLIMIT_AS, helpAddressSpace}};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("H\r");
  ASSERT_TRUE(run.waitForText("Variance/Covariance/Trend Analysis")) << run.screenText();
  run.type("1\r");
  EXPECT_TRUE(run.waitForText(choicePrompt, 60s)) << run.screenText();
  EXPECT_NE(run.output().find("the last help line"), std::string::npos);
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

// A copy that reaches the file-size limit fails as on a full disk; the shell goes on.
TEST(ResourceLimits, TheFileSizeLimitIsAReportedFailure) {
  TemporaryFolder folder("mibo-limits");
  std::string control = "ANOVA.OUT\r\n";
  for (int i = 0; i < 4000; ++i) control += std::string(70, 'h') + "\r\n";  // 288 KB of titles
  folder.write("ANOVA.CTL", control + "END\r\n12\r\n");
  TerminalOptions options = loggingStandinOptions(folder.path, folder.path / "log");
  options.limits = {{RLIMIT_FSIZE, 64 << 10}};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("1\r");
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type("ANOVA.CTL\r");
  ASSERT_TRUE(run.waitForText("Error.  The Control File seems to be incomplete."))
      << run.screenText();
  EXPECT_TRUE(run.running());
  EXPECT_FALSE(folder.exists("log"));
  EXPECT_EQ(fs::file_size(folder.path / "ANOVA.OUT"), 64u << 10);
  run.type(" ");
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

// Standard output a pipe that nothing reads any more: the shell needs a terminal there, so it
// refuses to start (status 2) and leaves the terminal on its standard input in its own mode;
// nothing is written into the closed pipe, so no SIGPIPE ends it half-way.
TEST(ResourceLimits, AClosedPipeForOutputLeavesTheTerminalAsItWas) {
  TemporaryFolder folder("mibo-limits");
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.inheritedFds = {{fds[1], 1}};
  ::close(fds[0]);
  TerminalHarness run(options);
  ::close(fds[1]);
  EXPECT_EQ(run.waitForExit(), 2);
  const termios now = run.mode();
  EXPECT_EQ(now.c_lflag, run.initialMode().c_lflag);
  EXPECT_EQ(now.c_iflag, run.initialMode().c_iflag);
  EXPECT_EQ(now.c_oflag, run.initialMode().c_oflag);
}

}  // namespace
}  // namespace mibo::test
