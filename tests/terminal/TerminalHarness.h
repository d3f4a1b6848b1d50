#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/EmulatedScreen.h"

namespace mibo::test {

using namespace std::chrono_literals;

// Bytes that a terminal sends for some keys, for `TerminalHarness::type`.
inline constexpr std::string_view enterKey = "\r";
inline constexpr std::string_view backspaceKey = "\x7f";
inline constexpr std::string_view escapeKey = "\x1b";
inline constexpr std::string_view upKey = "\x1b[A";
inline constexpr std::string_view downKey = "\x1b[B";
inline constexpr std::string_view rightKey = "\x1b[C";
inline constexpr std::string_view leftKey = "\x1b[D";
inline constexpr std::string_view f1Key = "\x1bOP";

struct TerminalOptions {
  std::string program = MIBO_BIN_DIR "/mibo";
  std::vector<std::string> arguments;  // after argv[0], which is the program's file name
  int rows = 25;
  int columns = 80;
  std::filesystem::path workingDirectory;  // empty: the test's own
  // Set (or replace) in the environment the program gets, e.g. {"PATH", dir + ":" + old}.
  std::vector<std::pair<std::string, std::string>> environment;
  // Left out of the environment the program gets (TERM is "xterm" unless set or left out).
  std::vector<std::string> unset;
  // Descriptors handed to the program: {descriptor here, number it gets there}. No other
  // descriptor above 2 reaches the program.
  std::vector<std::pair<int, int>> inheritedFds;
  // Resource limits set in the program's process before it starts: {RLIMIT_..., bytes}.
  std::vector<std::pair<int, rlim_t>> limits;
};

// Options that start `program` with `arguments`, everything else as by default. (Fields
// are set one by one: designated initializers leave the compiler warning of the others.)
TerminalOptions programOn(std::string program, std::vector<std::string> arguments = {});

// A program on a pseudo-terminal whose output feeds a terminal emulator (libvterm), so that
// a test sees exactly what a user would. Replies the emulator gives (such as the answer to a
// cursor-position query) go back to the program as a real terminal's would.
//
// Every wait pumps the program's output; nothing sleeps longer than the next byte takes.
class TerminalHarness {
 public:
  explicit TerminalHarness(const TerminalOptions& options = {});
  ~TerminalHarness();  // kills the program if it still runs
  TerminalHarness(const TerminalHarness&) = delete;
  TerminalHarness& operator=(const TerminalHarness&) = delete;

  // Sends bytes as if typed.
  void type(std::string_view bytes);

  // True once `text` shows anywhere on one row of the screen; false after `timeout`.
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = 5s);
  // True once `condition` holds (checked after each piece of output); false after timeout.
  bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
  // Reads whatever output comes within `time`, then returns (for "nothing more happens").
  void settle(std::chrono::milliseconds time = 200ms);

  // The screen as the user sees it.
  const EmulatedScreen& screen() const { return *emulator_; }
  std::string row(int n) const { return emulator_->row(n); }
  std::string rowTrimmed(int n) const { return emulator_->rowTrimmed(n); }
  std::string screenText() const { return emulator_->screenText(); }
  int foreground(int row, int column) const { return emulator_->foreground(row, column); }
  int background(int row, int column) const { return emulator_->background(row, column); }
  std::pair<int, int> cursor() const { return emulator_->cursor(); }
  bool cursorVisible() const { return emulator_->cursorVisible(); }
  // Every byte the program wrote so far.
  const std::string& output() const;

  // Changes the window size (the program gets SIGWINCH from the terminal driver).
  void resize(int rows, int columns);
  // The terminal side kept by the test: tcgetattr on it gives the program's terminal mode.
  int masterFd() const;
  // The terminal's mode (the termios settings) as the program found it, and as it is now.
  const termios& initialMode() const { return initialMode_; }
  termios mode() const;
  pid_t pid() const;

  // Waits for the program to end, reading its output meanwhile. Returns its exit status, 128
  // plus the signal number when a signal ended it, or -1 when it still runs after `timeout`.
  int waitForExit(std::chrono::milliseconds timeout = 5s);
  bool running();
  void kill(int signal);
  // Closes the terminal side: the program's terminal hangs up.
  void hangUp();

 private:
  // Reads what is there, waiting at most `wait` for the first byte. False once the program's
  // side is closed and nothing more can come.
  bool pump(std::chrono::milliseconds wait);
  void reap(int status);
  // Writes what waits for the program (typed keys, the emulator's answers) as far as it
  // goes without blocking; true when some is left.
  bool sendToProgram();

  std::unique_ptr<EmulatedScreen> emulator_;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  std::string toProgram_;
  termios initialMode_{};
};

}  // namespace mibo::test
