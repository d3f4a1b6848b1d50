#include "terminal/TerminalHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace mibo::test {

namespace {

// ANSI colour index (0-15) to IBM palette number: red and blue, yellow and cyan trade places.
int ibmFromAnsi(int ansi) {
  static constexpr std::array<int, 8> table{0, 4, 2, 6, 1, 5, 3, 7};
  return table[ansi & 7] + (ansi & 8);
}

void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

TerminalOptions programOn(std::string program, std::vector<std::string> arguments) {
  TerminalOptions options;
  options.program = std::move(program);
  options.arguments = std::move(arguments);
  return options;
}

struct TerminalHarness::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int master = -1;
  bool cursorVisible = true;
  VTermScreenCallbacks callbacks{};

  Emulator(int rows, int columns, int masterFd) : master(masterFd) {
    vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Emulator*>(user)->cursorVisible = value->boolean != 0;
      return 1;
    };
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_reset(screen, 1);
    // Answers of the terminal (cursor position reports and the like) go back as input.
    vterm_output_set_callback(
        vt,
        [](const char* s, size_t len, void* user) {
          writeAll(static_cast<Emulator*>(user)->master, std::string_view(s, len));
        },
        this);
  }
  ~Emulator() { vterm_free(vt); }

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
};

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
  emulator_ = std::make_unique<Emulator>(options.rows, options.columns, master_);

  // Everything the child needs is built before the fork: after it, only system calls.
  std::vector<std::string> argStrings{options.program};
  argStrings.insert(argStrings.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = std::any_of(options.environment.begin(), options.environment.end(),
                                [&](const auto& v) { return v.first == name; });
    if (!replaced) envStrings.emplace_back(entry);
  }
  for (const auto& [name, value] : options.environment) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string directory = options.workingDirectory.string();
  std::vector<std::pair<int, int>> fds = options.inheritedFds;
  std::vector<int> targets;
  for (const auto& f : fds) targets.push_back(f.second);
  std::sort(targets.begin(), targets.end());

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::setsid();
    int slave = ::open(slaveName.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    // Move the inherited descriptors out of the way first, so that no target overwrites a
    // source still to be moved.
    for (auto& f : fds) f.first = ::fcntl(f.first, F_DUPFD_CLOEXEC, 1000);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    for (const auto& f : fds) ::dup2(f.first, f.second);
    int from = 3;
    for (int t : targets) {
      if (t > from) ::close_range(static_cast<unsigned>(from), static_cast<unsigned>(t - 1), 0);
      from = std::max(from, t + 1);
    }
    ::close_range(static_cast<unsigned>(from), ~0U, 0);
    for (int t : targets) ::fcntl(t, F_SETFD, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) ::signal(s, SIG_DFL);
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

TerminalHarness::~TerminalHarness() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) ::close(master_);
}

void TerminalHarness::type(std::string_view bytes) {
  if (master_ >= 0) writeAll(master_, bytes);
}

bool TerminalHarness::pump(std::chrono::milliseconds wait) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return true;
  bool open = true;
  std::array<char, 4096> buffer;
  for (;;) {
    ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n > 0) {
      output_.append(buffer.data(), static_cast<std::size_t>(n));
      vterm_input_write(emulator_->vt, buffer.data(), static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EIO: every descriptor of the program's side is closed.
    if (n == 0 || (n < 0 && errno != EAGAIN)) open = false;
    break;
  }
  vterm_screen_flush_damage(emulator_->screen);
  return open;
}

bool TerminalHarness::waitUntil(const std::function<bool()>& condition,
                                std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return false;
    // Once the program's side is gone, its last output has been read: the answer is final.
    if (!pump(std::min(left, 50ms)) && !condition()) {
      if (!running()) return condition();
    }
  }
}

bool TerminalHarness::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  int rows = 0, columns = 0;
  vterm_get_size(emulator_->vt, &rows, &columns);
  return waitUntil(
      [&] {
        for (int r = 1; r <= rows; ++r)
          if (row(r).find(text) != std::string::npos) return true;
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

std::string TerminalHarness::row(int n) const {
  int rows = 0, columns = 0;
  vterm_get_size(emulator_->vt, &rows, &columns);
  std::string text;
  if (n < 1 || n > rows) return text;
  for (int c = 1; c <= columns; ++c) {
    VTermScreenCell cell = emulator_->cell(n, c);
    if (cell.width == 0) continue;  // the right half of a wide character
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      appendUtf8(text, cell.chars[i]);
  }
  return text;
}

std::string TerminalHarness::rowTrimmed(int n) const {
  std::string text = row(n);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TerminalHarness::screenText() const {
  int rows = 0, columns = 0;
  vterm_get_size(emulator_->vt, &rows, &columns);
  std::string text;
  for (int r = 1; r <= rows; ++r) {
    if (r > 1) text += '\n';
    text += rowTrimmed(r);
  }
  return text;
}

int TerminalHarness::foreground(int row, int column) const {
  VTermScreenCell cell = emulator_->cell(row, column);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg)) return 7;
  return ibmFromAnsi(cell.fg.indexed.idx);
}

int TerminalHarness::background(int row, int column) const {
  VTermScreenCell cell = emulator_->cell(row, column);
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || !VTERM_COLOR_IS_INDEXED(&cell.bg)) return 0;
  return ibmFromAnsi(cell.bg.indexed.idx);
}

std::pair<int, int> TerminalHarness::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_->vt), &pos);
  return {pos.row + 1, pos.col + 1};
}

bool TerminalHarness::cursorVisible() const {
  return emulator_->cursorVisible;
}

const std::string& TerminalHarness::output() const {
  return output_;
}

void TerminalHarness::resize(int rows, int columns) {
  pump(0ms);
  vterm_set_size(emulator_->vt, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

int TerminalHarness::masterFd() const {
  return master_;
}

pid_t TerminalHarness::pid() const {
  return pid_;
}

void TerminalHarness::reap(int status) {
  pid_ = -1;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool TerminalHarness::running() {
  if (pid_ <= 0) return false;
  int status = 0;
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
  master_ = -1;
}

}  // namespace mibo::test
