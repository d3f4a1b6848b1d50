// A signal that comes after the terminal was given back takes its usual course: the process
// ends by it, and nothing more is written to the terminal or done to its mode.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "terminal/Terminal.h"

namespace {

// Collects output until 200 ms pass in silence or reading fails. On Linux the master's read fails
// once every slave descriptor is closed, so the parent must close its own slave first to see the
// child's end.
std::string drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, 200) <= 0) break;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class AfterTheEnd : public testing::TestWithParam<int> {};

TEST_P(AfterTheEnd, ASignalEndsTheProcessAndWritesNothingMore) {
  const int signal = GetParam();
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
  termios found{};
  ASSERT_EQ(::tcgetattr(slave, &found), 0);

  // The signal has to end a whole process, so the terminal is used in a child and the test itself
  // survives to look at the result.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(master);
    // SIGQUIT dumps core by default; a limit of 0 keeps a core file from being left behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    {
      // The inner scope destroys the terminal before the signal is raised, so the single give-back
      // counted below covers restore() and the destructor together.
      mibo::Terminal terminal(slave, slave);
      terminal.take();
      terminal.restore();
    }
    ::raise(signal);
    ::_exit(99);  // the signal did not end the process
  }
  ::close(slave);
  const std::string bytes = drain(master);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signal);
  EXPECT_EQ(occurrences(bytes, "\x1b[?25h"), 1u) << "the terminal was given back more than once";
  termios left{};
  // The slave is closed by now, but on Linux the master reports the same settings.
  ASSERT_EQ(::tcgetattr(master, &left), 0);
  EXPECT_EQ(left.c_lflag, found.c_lflag);
  EXPECT_EQ(left.c_iflag, found.c_iflag);
  ::close(master);
}

INSTANTIATE_TEST_SUITE_P(Signals, AfterTheEnd,
                         testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1,
                                         SIGALRM),
                         [](const testing::TestParamInfo<int>& signalInfo) {
                           // Gives names such as TERM for SIGTERM, which suit gtest's rule of
                           // letters, digits and underscores.
                           return std::string(sigabbrev_np(signalInfo.param));
                         });

}  // namespace
