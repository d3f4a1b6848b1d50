// What the shell finds on its descriptors at start: a block on descriptor 100 that never
// ends, and descriptors 3-99 left open by whoever started it.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "handoff/BlockFormat.h"
#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view choicePrompt = "     Choice: 1// ";
constexpr std::string_view invalidBlockText =
    "The hand-off block is not valid: starting afresh. Press any key to continue";

// A block that hands back output to a device: the shell goes straight to the plot offer.
std::string plotOfferBlock() {
  HandOffBlock block;
  block.outputName = "LPT1:";
  block.dataName = std::string(plotMarker);
  return encodeBlock(block, ConsoleLine{7, 0, 0, 10, 1});
}

// Two connected descriptors whose far end the test keeps open: what the shell reads from
// the near one never ends.
struct OpenPair {
  int near = -1;
  int far = -1;
  ~OpenPair() {
    ::close(near);
    ::close(far);
  }
};

enum class Channel { pipe, socket, terminal };

OpenPair openPair(Channel kind) {
  OpenPair pair;
  int fds[2] = {-1, -1};
  if (kind == Channel::pipe && ::pipe2(fds, O_CLOEXEC) == 0) {
    pair.near = fds[0];
    pair.far = fds[1];
  } else if (kind == Channel::socket &&
             ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
    pair.near = fds[0];
    pair.far = fds[1];
  } else if (kind == Channel::terminal) {
    pair.far = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pair.far >= 0 && ::grantpt(pair.far) == 0 && ::unlockpt(pair.far) == 0)
      pair.near = ::open(::ptsname(pair.far), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  return pair;
}

struct EndlessBlock {
  const char* what;
  Channel kind;
  bool writesBlock;  // a whole block comes first, then nothing more and no end
};

TEST(InheritedBlock, ADescriptorThatNeverEndsNeitherHangsTheShell) {
  const EndlessBlock cases[] = {
      {"a pipe whose writer stays, with a whole block", Channel::pipe, true},
      {"a socket whose peer stays, with a whole block", Channel::socket, true},
      {"a silent pipe whose writer stays", Channel::pipe, false},
      {"a silent socket", Channel::socket, false},
      {"a terminal", Channel::terminal, false},
  };
  for (const EndlessBlock& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder folder("mibo-block");
    OpenPair pair = openPair(c.kind);
    ASSERT_GE(pair.near, 0);
    if (c.writesBlock) {
      const std::string text = plotOfferBlock();
      ASSERT_EQ(::write(pair.far, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    TerminalOptions options;
    options.workingDirectory = folder.path;
    options.inheritedFds = {{pair.near, 100}};
    TerminalHarness run(options);
    if (c.writesBlock) {
      ASSERT_TRUE(run.waitForText("Plot the means: Y// ")) << run.screenText();
      run.type("N\r");
    } else {
      ASSERT_TRUE(run.waitForText(invalidBlockText)) << run.screenText();
      run.type(" ");
    }
    ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
    run.type("Q\r");
    EXPECT_EQ(run.waitForExit(), 0);
  }
}

// The descriptors of the shell's process, by number.
std::vector<int> descriptorsOf(pid_t pid) {
  std::vector<int> found;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    found.push_back(std::stoi(entry.path().filename().string()));
  }
  return found;
}

// Whoever started the shell left descriptors 3-99 open: the shell's own descriptors still
// stay out of 100-121, where a hand-off lays out the block and the channels (a failed exec
// closes those again), and none of them reaches a program it starts.
TEST(InheritedDescriptors, TheShellsOwnStayOutOfTheHandOffRange) {
  TemporaryFolder folder("mibo-fds");
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.environment = {{"PATH", "/usr/bin:/bin"}};  // no package program is found
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  for (int fd = 3; fd < 100; ++fd) options.inheritedFds.push_back({null, fd});
  fs::copy_file(MIBO_BIN_DIR "/mibo", folder.path / "mibo");
  options.program = (folder.path / "mibo").string();
  TerminalHarness run(options);
  ::close(null);
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  for (int fd : descriptorsOf(run.pid())) {
    EXPECT_FALSE(fd >= 100 && fd <= 121) << "descriptor " << fd;
  }
  // A program that cannot be started leaves the shell as it was: the menu takes keys.
  run.type("5\r");
  ASSERT_TRUE(run.waitForText("MISCSTAT.EXE was not found")) << run.screenText();
  run.type(" ");
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  for (int fd : descriptorsOf(run.pid())) {
    EXPECT_FALSE(fd >= 100 && fd <= 121) << "descriptor " << fd;
  }
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
