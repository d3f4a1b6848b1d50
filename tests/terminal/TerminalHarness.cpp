/*
 * Runs a program in a child process on a pseudo-terminal and keeps the screen it draws. The
 * constructor prepares arguments and environment and forks; after that, pump is the one reader of
 * the terminal: it appends to output_, feeds the emulator, then sends what waits in toProgram_,
 * where typed bytes and the emulator's answers queue in order. The waiting methods loop around
 * pump against a deadline, so the screen advances only during such calls. pid_ and master_ become
 * -1 when the child is reaped or the terminal side closed.
 */
#include "terminal/TerminalHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace mibo::test {

namespace {}  // namespace

TerminalOptions programOn(std::string program, std::vector<std::string> arguments) {
  TerminalOptions options;
  options.program = std::move(program);
  options.arguments = std::move(arguments);
  return options;
}

TerminalHarness::TerminalHarness(const TerminalOptions& options) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  std::string slaveName = ::ptsname(master_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  emulator_ = std::make_unique<EmulatedScreen>(options.rows, options.columns);
  // Answers of the terminal (cursor position reports and the like) go back as input.
  emulator_->onAnswer([this](std::string_view answer) { toProgram_ += answer; });

  // Everything the child needs is built before the fork: after it, only system calls.
  std::vector<std::string> argStrings{options.program};
  argStrings.insert(argStrings.end(), options.arguments.begin(), options.arguments.end());
  // These pointers refer into argStrings, which must stay unchanged until execve; the same holds
  // for envp and envStrings.
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Inherited entries that the options set or unset are dropped here, so a PATH in
  // options.environment ends up as the one PATH entry. A name both set and unset is still set,
  // since unset filters inherited entries only.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    bool replaced =
        std::any_of(options.environment.begin(), options.environment.end(),
                    [&](const auto& v) { return v.first == name; }) ||
        std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end() ||
        name == "TERM";
    if (!replaced) envStrings.emplace_back(entry);
  }
  for (const auto& [name, value] : options.environment) envStrings.push_back(name + "=" + value);
  // The emulator is an xterm-like terminal, and says so as a terminal does, unless the test
  // sets TERM itself.
  const bool termChosen =
      std::any_of(options.environment.begin(), options.environment.end(),
                  [](const auto& v) { return v.first == "TERM"; }) ||
      std::find(options.unset.begin(), options.unset.end(), "TERM") != options.unset.end();
  if (!termChosen) envStrings.emplace_back("TERM=xterm");
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string directory = options.workingDirectory.string();
  std::vector<std::pair<int, int>> fds = options.inheritedFds;
  std::vector<int> targets;
  for (const auto& f : fds) targets.push_back(f.second);
  // Sorted so that the child can close the gaps between targets in one ascending pass.
  std::sort(targets.begin(), targets.end());

  ::tcgetattr(master_, &initialMode_);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::setsid();
    // TIOCSCTTY needs a session leader without a terminal, which setsid has just made of the
    // child; typed interrupts and hang-ups then reach the program.
    int slave = ::open(slaveName.c_str(), O_RDWR);
    // _exit skips the exit handlers and stdio buffers copied from the test. Status 126 means that
    // the setup failed, 127 that execve did.
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    // Move the inherited descriptors out of the way first, so that no target overwrites a
    // source still to be moved.
    for (auto& f : fds) f.first = ::fcntl(f.first, F_DUPFD_CLOEXEC, 1000);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    // Done after the terminal is on 0 to 2, so a target in that range replaces it.
    for (const auto& f : fds) ::dup2(f.first, f.second);
    // Closes everything above 2 except the targets: for 5 and 9 that is 3-4, 6-8, then 10 and up,
    // which takes in the temporary copies too.
    int from = 3;
    for (int t : targets) {
      if (t > from) ::close_range(static_cast<unsigned>(from), static_cast<unsigned>(t - 1), 0);
      from = std::max(from, t + 1);
    }
    ::close_range(static_cast<unsigned>(from), ~0U, 0);
    // dup2 onto the same number changes nothing and would leave close-on-exec set, hence the
    // explicit clearing.
    for (int t : targets) ::fcntl(t, F_SETFD, 0);
    // Blocked and ignored signals survive execve, so the test's own settings would otherwise reach
    // the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) ::signal(s, SIG_DFL);
    for (const auto& [resource, bytes] : options.limits) {
      const rlimit limit{bytes, bytes};
      if (::setrlimit(static_cast<__rlimit_resource>(resource), &limit) != 0) ::_exit(126);
    }
    // Comes before execve, so a relative program path is resolved from the new directory.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

TerminalHarness::~TerminalHarness() {
  // The guard matters: kill with -1 would signal every process the test may signal. An ended but
  // unreaped child keeps its pid, so the kill cannot hit another process.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) ::close(master_);
}

// After five seconds, unsent bytes stay queued, and later calls try them again.
void TerminalHarness::type(std::string_view bytes) {
  toProgram_ += bytes;
  // A program busy writing reads no keys: its output is read meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (sendToProgram() && std::chrono::steady_clock::now() < deadline) pump(10ms);
}

bool TerminalHarness::sendToProgram() {
  while (!toProgram_.empty() && master_ >= 0) {
    ssize_t n = ::write(master_, toProgram_.data(), toProgram_.size());
    if (n < 0 && errno == EINTR) continue;
    // A full terminal gives EAGAIN; the rest keeps its place at the front of the queue.
    if (n <= 0) break;
    toProgram_.erase(0, static_cast<std::size_t>(n));
  }
  return !toProgram_.empty() && master_ >= 0;
}

bool TerminalHarness::pump(std::chrono::milliseconds wait) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
  // A timeout or an interrupted poll counts as still open; callers watch their own deadlines.
  if (ready <= 0) return true;
  bool open = true;
  std::array<char, 4096> buffer;
  for (;;) {
    ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n > 0) {
      output_.append(buffer.data(), static_cast<std::size_t>(n));
      emulator_->feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EIO: every descriptor of the program's side is closed.
    if (n == 0 || (n < 0 && errno != EAGAIN)) open = false;
    break;
  }
  // Feeding the emulator may have queued answers that the program is waiting for.
  sendToProgram();
  return open;
}

bool TerminalHarness::waitUntil(const std::function<bool()>& condition,
                                std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before any reading, so a condition that already holds returns at once, as does text
    // left on the screen from earlier.
    if (condition()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return false;
    // Once the program's side is gone, its last output has been read: the answer is final.
    if (!pump(std::min(left, 50ms)) && !condition()) {
      // The condition may have changed while the program was ending, so it is checked once more
      // after the reaping.
      if (!running()) return condition();
    }
  }
}

bool TerminalHarness::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        for (int r = 1; r <= emulator_->rows(); ++r)
          if (emulator_->row(r).find(text) != std::string::npos) return true;
        return false;
      },
      timeout);
}

void TerminalHarness::settle(std::chrono::milliseconds time) {
  auto deadline = std::chrono::steady_clock::now() + time;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return;
    if (!pump(left)) return;
  }
}

const std::string& TerminalHarness::output() const {
  return output_;
}

void TerminalHarness::resize(int rows, int columns) {
  // Output already written belongs to the old size, so it is fed first. The emulator then changes
  // before the program is told, ready for its redraw.
  pump(0ms);
  emulator_->resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

int TerminalHarness::masterFd() const {
  return master_;
}

termios TerminalHarness::mode() const {
  termios mode{};
  ::tcgetattr(master_, &mode);
  return mode;
}

pid_t TerminalHarness::pid() const {
  return pid_;
}

void TerminalHarness::reap(int status) {
  // Forgets the pid, which the system may now reuse. A program ended by SIGKILL (9) gives 128 + 9
  // = 137.
  pid_ = -1;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool TerminalHarness::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // WNOHANG returns 0 while the child runs; once it has ended, this call also stores its status.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) reap(status);
  return pid_ > 0;
}

int TerminalHarness::waitForExit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return -1;
    // Reading keeps the program from blocking on a full terminal; once its side of the
    // terminal is closed there is nothing to wait on but the process itself.
    if (!pump(std::min(left, 20ms))) ::usleep(5000);
  }
  // The last output can still be unread after the exit. The poll ends the loop when another
  // process holds the terminal open but nothing is left to read.
  while (pump(0ms) && master_ >= 0) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
  }
  return status_;
}

void TerminalHarness::kill(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

void TerminalHarness::hangUp() {
  if (master_ >= 0) ::close(master_);
  // From here pump returns false and typing sends nothing, while the emulator's last screen stays
  // readable.
  master_ = -1;
}

}  // namespace mibo::test
