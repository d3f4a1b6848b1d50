#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

// The harness itself, on small system programs: what they write shows on the emulated
// screen with its colours, and what the harness hands them arrives.

TEST(TerminalHarness, ShowsTextAndColoursAsIbmNumbers) {
  // Blue on cyan is ANSI 4 on 6, IBM 1 on 3; bright yellow on red is ANSI 11 on 1, IBM 14 on 4.
  TerminalHarness run(programOn("/usr/bin/printf", {"\x1b[34;46mAB\x1b[93;41mC\x1b[0m\r\nnext"}));
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(run.rowTrimmed(1), "ABC");
  EXPECT_EQ(run.rowTrimmed(2), "next");
  EXPECT_EQ(run.foreground(1, 1), 1);
  EXPECT_EQ(run.background(1, 2), 3);
  EXPECT_EQ(run.foreground(1, 3), 14);
  EXPECT_EQ(run.background(1, 3), 4);
  EXPECT_EQ(run.foreground(2, 1), 7);
  EXPECT_EQ(run.background(2, 1), 0);
  EXPECT_EQ(run.cursor(), std::make_pair(2, 5));
}

TEST(TerminalHarness, PassesDirectoryEnvironmentAndDescriptors) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ASSERT_EQ(::write(pipeFds[1], "from-the-pipe", 13), 13);
  ::close(pipeFds[1]);
  {
    TerminalOptions options = programOn("/usr/bin/cat", {"/dev/fd/100"});
    options.inheritedFds = {{pipeFds[0], 100}};
    TerminalHarness run(options);
    EXPECT_TRUE(run.waitForText("from-the-pipe"));
    EXPECT_EQ(run.waitForExit(), 0);
  }
  ::close(pipeFds[0]);

  TerminalOptions envOptions = programOn("/usr/bin/env");
  envOptions.environment = {{"MIBO_PROBE", "probe-value"}};
  TerminalHarness env(envOptions);
  EXPECT_TRUE(env.waitForText("MIBO_PROBE=probe-value"));

  auto folder = std::filesystem::temp_directory_path();
  TerminalOptions pwdOptions = programOn("/usr/bin/pwd");
  pwdOptions.workingDirectory = folder;
  TerminalHarness pwd(pwdOptions);
  EXPECT_TRUE(pwd.waitForText(std::filesystem::canonical(folder).string()));
}

TEST(TerminalHarness, GivesExitStatusAndSignal) {
  TerminalHarness failing(programOn("/usr/bin/false"));
  EXPECT_EQ(failing.waitForExit(), 1);

  TerminalHarness sleeping(programOn("/usr/bin/sleep", {"30"}));
  EXPECT_EQ(sleeping.waitForExit(50ms), -1);
  sleeping.kill(SIGTERM);
  EXPECT_EQ(sleeping.waitForExit(), 128 + SIGTERM);
}

TEST(TerminalHarness, TypedBytesReachTheProgram) {
  // cat on a terminal in its normal mode echoes the line and then prints it again.
  TerminalHarness run(programOn("/usr/bin/cat"));
  run.type("typed line\r");
  EXPECT_TRUE(run.waitUntil([&] { return run.rowTrimmed(2) == "typed line"; }));
  run.type("\x04");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(TerminalHarness, ReportsSizeChanges) {
  TerminalOptions options = programOn("/usr/bin/stty", {"size"});
  options.rows = 30;
  options.columns = 90;
  TerminalHarness run(options);
  EXPECT_TRUE(run.waitForText("30 90"));
}

}  // namespace
}  // namespace mibo::test
