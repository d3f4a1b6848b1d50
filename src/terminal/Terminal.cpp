#include "terminal/Terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <tuple>

#include "base/Failure.h"
#include "platform/OwnDescriptor.h"

namespace mibo {

namespace {

// Every signal whose default action ends the process, but SIGXFSZ (ignored: a file that
// reaches its size limit fails to be written, as on a full disk) and the two that cannot be
// caught. SIGPIPE comes only from the screen's own output (standard output a pipe that was
// closed): writes to the channels' pipes hold it back.
constexpr std::array<int, 18> restoringSignals{
    SIGTERM, SIGHUP, SIGINT,  SIGQUIT, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,  SIGABRT,
    SIGTRAP, SIGSYS, SIGXCPU, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2};

// What a signal handler needs to give the terminal back. A handler can reach nothing but
// process-wide state, so this is the one such record; it is filled before any handler is
// installed and only read by them.
struct SignalRestore {
  int inputFd = -1;
  int outputFd = -1;
  termios mode{};
  volatile sig_atomic_t active = 0;
  int resizeFd = -1;
  std::array<struct sigaction, restoringSignals.size()> previous{};
  struct sigaction previousResize {};
  struct sigaction previousFileSize {};
  struct sigaction previousStop {};
  struct sigaction previousContinue {};
};

// What the signal handlers write into the pipe that the key reading watches.
constexpr char resizedNote = 'w';
constexpr char continuedNote = 'c';

SignalRestore& signalRestore() {
  static SignalRestore state;
  return state;
}

// Only async-signal-safe calls: the mode, the restoring bytes, then the signal again with
// its usual action (the handler was installed to reset itself), taken once this returns.
void restoreOnSignal(int signal) {
  const int savedErrno = errno;
  SignalRestore& state = signalRestore();
  if (state.active) {
    ::tcsetattr(state.inputFd, TCSANOW, &state.mode);
    const std::string_view bytes = AnsiWriter::restoreSequence();
    [[maybe_unused]] ssize_t written = ::write(state.outputFd, bytes.data(), bytes.size());
    state.active = 0;
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = savedErrno;
}

void note(char byte) {
  [[maybe_unused]] ssize_t written = ::write(signalRestore().resizeFd, &byte, 1);
}

void noteResize(int) {
  const int savedErrno = errno;
  note(resizedNote);
  errno = savedErrno;
}

void ignoreFileSizeSignal(SignalRestore& state) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &state.previousFileSize);
}

// Continued after a stop, whoever stopped the shell: the key reading takes the terminal
// again and draws the screen anew.
void noteContinue(int) {
  const int savedErrno = errno;
  note(continuedNote);
  errno = savedErrno;
}

// Ctrl+Z, or SIGTSTP from outside: the terminal is given back, then the shell stops by the
// signal's usual action. Once continued (or when the stop does not take, as in a process
// group that no job control looks after) the handler is set again and the terminal taken
// again by the key reading.
void stopOnSignal(int signal) {
  const int savedErrno = errno;
  SignalRestore& state = signalRestore();
  if (state.active) {
    ::tcsetattr(state.inputFd, TCSANOW, &state.mode);
    const std::string_view bytes = AnsiWriter::restoreSequence();
    [[maybe_unused]] ssize_t written = ::write(state.outputFd, bytes.data(), bytes.size());
  }
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  struct sigaction ours {};
  ::sigaction(signal, &usual, &ours);
  sigset_t stopSignal;
  sigemptyset(&stopSignal);
  sigaddset(&stopSignal, signal);
  ::sigprocmask(SIG_UNBLOCK, &stopSignal, nullptr);
  ::raise(signal);
  ::sigaction(signal, &ours, nullptr);
  note(continuedNote);
  errno = savedErrno;
}

// The whole window scrolls again, the cursor kept where it is (the region's reset homes it).
constexpr std::string_view keepCursorWholeRegion =
    "\x1b"
    "7\x1b[r\x1b"
    "8";

termios rawMode(const termios& original) {
  termios raw = original;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// A report "ESC [ row ; column R".
std::optional<std::pair<int, int>> cursorReport(const Key& key) {
  const std::string& s = key.sequence;
  if (s.size() < 6 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'R') return std::nullopt;
  int numbers[2] = {0, 0};
  int which = 0;
  bool digit = false;
  for (std::size_t i = 2; i + 1 < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      numbers[which] = std::min(numbers[which] * 10 + (c - '0'), 10000);
      digit = true;
    } else if (c == ';' && which == 0 && digit) {
      which = 1;
      digit = false;
    } else {
      return std::nullopt;
    }
  }
  if (which != 1 || !digit) return std::nullopt;
  return std::make_pair(numbers[0], numbers[1]);
}

std::pair<int, int> windowSize(int fd, int fallbackFd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 && ::ioctl(fallbackFd, TIOCGWINSZ, &size) != 0)
    return {screenRows, screenColumns};
  // A terminal that does not know its size is taken to be large enough.
  if (size.ws_row == 0 || size.ws_col == 0) return {screenRows, screenColumns};
  return {size.ws_row, size.ws_col};
}

}  // namespace

Terminal::Terminal(int inputFd, int outputFd)
    : input_(inputFd),
      output_(outputFd),
      sink_(outputFd),
      writer_(sink_, screenRows, screenColumns) {
  std::tie(rows_, columns_) = windowSize(output_, input_);
  writer_.setSize(rows_, columns_);
}

Terminal::~Terminal() {
  restore();
  for (int& fd : resizePipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void Terminal::take() {
  if (taken_) return;
  if (::tcgetattr(input_, &original_) != 0) throw std::runtime_error("not a terminal");
  if (resizePipe_[0] < 0 && ::pipe2(resizePipe_, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("no pipe for size changes");
  for (int& fd : resizePipe_) fd = ownDescriptor(fd);

  SignalRestore& state = signalRestore();
  state.inputFd = input_;
  state.outputFd = output_;
  state.mode = original_;
  state.resizeFd = resizePipe_[1];
  state.active = 1;

  struct sigaction action {};
  action.sa_handler = restoreOnSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int s : restoringSignals) sigaddset(&action.sa_mask, s);
  for (std::size_t i = 0; i < restoringSignals.size(); ++i) {
    ::sigaction(restoringSignals[i], &action, &state.previous[i]);
    // A signal that whoever started the shell chose to ignore (nohup) stays ignored.
    if (state.previous[i].sa_handler == SIG_IGN)
      ::sigaction(restoringSignals[i], &state.previous[i], nullptr);
  }
  struct sigaction resize {};
  resize.sa_handler = noteResize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  ::sigaction(SIGWINCH, &resize, &state.previousResize);
  ignoreFileSizeSignal(state);
  struct sigaction continued = resize;
  continued.sa_handler = noteContinue;
  ::sigaction(SIGCONT, &continued, &state.previousContinue);
  struct sigaction stop = resize;
  stop.sa_handler = stopOnSignal;
  ::sigaction(SIGTSTP, &stop, &state.previousStop);
  // Stops that whoever started the shell chose to ignore (no job control) stay ignored.
  if (state.previousStop.sa_handler == SIG_IGN) ::sigaction(SIGTSTP, &state.previousStop, nullptr);

  const termios raw = rawMode(original_);
  ::tcsetattr(input_, TCSANOW, &raw);
  taken_ = true;
  followSize();
}

std::optional<std::pair<int, int>> Terminal::cursorPosition() {
  sink_.write("\x1b[6n");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    decodeWaitingKeys();
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
      if (auto report = cursorReport(*it)) {
        keys_.erase(it);
        return report;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || endOfInput_) {
      lateReport_ = true;
      return std::nullopt;
    }
    readInput(static_cast<int>(left.count()));
  }
}

void Terminal::attach(Console& console) {
  console_ = &console;
  console.display = &writer_;
  console.keyboard = this;
  followSize();
  writer_.take();
}

void Terminal::restore() {
  if (!taken_) return;
  // Row 25 is the shell's notice line, never cleared with the screen; when the shell ends
  // it is given back blank, so that no line in the shell's colours stays behind.
  constexpr std::string_view blankRow25 =
      "\x1b"
      "7\x1b[0m\x1b[25;1H\x1b[2K\x1b"
      "8";
  std::string bytes(writer_.showsRow25() ? blankRow25 : std::string_view());
  bytes += AnsiWriter::restoreSequence();
  if (console_ != nullptr) {
    writer_.flushWith(console_->screen, bytes);
  } else {
    sink_.write(bytes);
  }
  ::tcsetattr(input_, TCSANOW, &original_);
  SignalRestore& state = signalRestore();
  state.active = 0;
  // A handler that took the place of the usual action stays: with the terminal given back
  // it only sets the usual action again and raises the signal, which is that action.
  for (std::size_t i = 0; i < restoringSignals.size(); ++i) {
    if (state.previous[i].sa_handler != SIG_DFL)
      ::sigaction(restoringSignals[i], &state.previous[i], nullptr);
  }
  ::sigaction(SIGWINCH, &state.previousResize, nullptr);
  ::sigaction(SIGXFSZ, &state.previousFileSize, nullptr);
  ::sigaction(SIGCONT, &state.previousContinue, nullptr);
  ::sigaction(SIGTSTP, &state.previousStop, nullptr);
  taken_ = false;
}

void Terminal::release() {
  if (console_ != nullptr) {
    writer_.flushWith(console_->screen, keepCursorWholeRegion);
  } else {
    sink_.write(keepCursorWholeRegion);
  }
  ::tcsetattr(input_, TCSANOW, &original_);
  // The program started next finds SIGXFSZ as the shell found it.
  ::sigaction(SIGXFSZ, &signalRestore().previousFileSize, nullptr);
}

void Terminal::retake() {
  const termios raw = rawMode(original_);
  ::tcsetattr(input_, TCSANOW, &raw);
  ignoreFileSizeSignal(signalRestore());
  writer_.take();
  followSize();
}

// One byte at a time: nothing is read past the key that a reply needs, so that the keys
// typed after it stay in the terminal for whoever reads next (a program handed over to).
void Terminal::readInput(int timeoutMs, bool wantKeys) {
  std::array<pollfd, 2> fds{{{wantKeys ? input_ : -1, POLLIN, 0}, {resizePipe_[0], POLLIN, 0}}};
  if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
  if (fds[1].revents != 0) {
    char drain[64];
    bool continued = false;
    for (ssize_t got; (got = ::read(resizePipe_[0], drain, sizeof drain)) > 0;) {
      continued =
          continued || std::string_view(drain, static_cast<std::size_t>(got)).find(continuedNote) !=
                           std::string_view::npos;
    }
    if (continued) takeAgain();
    followSize();
  }
  if (fds[0].revents & POLLNVAL) {
    endOfInput_ = true;
  } else if (fds[0].revents != 0) {
    char buffer[1];
    const ssize_t got = ::read(input_, buffer, sizeof buffer);
    if (got > 0) {
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)),
                    std::chrono::steady_clock::now());
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      endOfInput_ = true;  // hung up
    }
  }
}

void Terminal::decodeWaitingKeys() {
  auto now = std::chrono::steady_clock::now();
  // Nothing more will come to finish what is held back.
  if (endOfInput_) now += KeyDecoder::escapeTimeout;
  while (auto key = decoder_.next(now)) keys_.push_back(std::move(*key));
}

void Terminal::followSize() {
  const auto [rows, columns] = windowSize(output_, input_);
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  if (console_ != nullptr) {
    writer_.resize(console_->screen, rows_, columns_);
  } else {
    writer_.setSize(rows_, columns_);
  }
}

void Terminal::takeAgain() {
  if (!taken_) return;
  const termios raw = rawMode(original_);
  ::tcsetattr(input_, TCSANOW, &raw);
  signalRestore().active = 1;
  redraw();
}

void Terminal::redraw() {
  std::tie(rows_, columns_) = windowSize(output_, input_);
  if (console_ == nullptr) {
    writer_.setSize(rows_, columns_);
    writer_.take();
  } else {
    writer_.resize(console_->screen, rows_, columns_);
  }
}

std::optional<Key> Terminal::nextKey() {
  if (lateReport_) {
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
      if (cursorReport(*it)) {
        keys_.erase(it);
        lateReport_ = false;
        break;
      }
    }
  }
  while (writer_.fits() && !keys_.empty()) {
    Key key = std::move(keys_.front());
    keys_.pop_front();
    // Two keys belong to the terminal, not to the dialogs: Ctrl+Z suspends the shell and
    // Ctrl+L draws the whole screen again.
    if (key.text == suspendKey) {
      if (console_ != nullptr) writer_.flush(console_->screen);
      ::raise(SIGTSTP);
    } else if (key.text == redrawKey) {
      redraw();
    } else {
      return key;
    }
  }
  return std::nullopt;
}

std::optional<Key> Terminal::pollKey() {
  readInput(0);
  decodeWaitingKeys();
  if (auto key = nextKey()) return key;
  if (endOfInput_) throw EndOfInput{};
  return std::nullopt;
}

Key Terminal::waitKey() {
  for (;;) {
    decodeWaitingKeys();
    if (auto key = nextKey()) return *key;
    if (endOfInput_) throw EndOfInput{};
    int timeout = -1;
    if (auto deadline = decoder_.deadline()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          *deadline - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<long>(0, left.count()));
    }
    // A window too small gives out no key: the keys waiting already are kept for it, and
    // no more are read meanwhile.
    readInput(timeout, writer_.fits() || keys_.empty());
  }
}

}  // namespace mibo
