#pragma once

#include <termios.h>

#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "console/Console.h"
#include "console/Keyboard.h"
#include "terminal/AnsiWriter.h"
#include "terminal/KeyDecoder.h"

namespace mibo {

// The user's terminal: keys from `inputFd`, the screen on `outputFd` through an AnsiWriter.
//
// Taken, it is in raw mode: every key comes as typed (Ctrl+C and Ctrl+Z too), nothing is
// echoed, and the mode changes never throw away keys typed ahead. It is given back in its
// own mode, with the cursor shown, the attributes reset and the whole screen scrolling
// again, when the shell ends, on SIGTERM, SIGHUP, SIGINT and SIGPIPE (the screen's output a
// closed pipe), and on a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), after which
// the signal takes its usual course. While it is taken SIGXFSZ is ignored, so that reaching
// the file-size limit is a failed write; `release` gives SIGXFSZ back as it was found.
//
// Ctrl+Z suspends the shell: the terminal is given back as at the end and the shell stops;
// when it is continued (also after a stop from outside, SIGTSTP or SIGSTOP) the terminal is
// taken again and the screen drawn anew from the model. Ctrl+L draws the whole screen
// again. Neither reaches the dialogs as a key.
//
// A window smaller than 80 x 24 shows one line asking for a larger one; keys typed
// meanwhile are kept, and no key is given out until the window is large enough and the
// screen has been drawn again.
inline constexpr std::string_view suspendKey = "\x1a";  // Ctrl+Z
inline constexpr std::string_view redrawKey = "\x0c";   // Ctrl+L

class Terminal : public Keyboard {
 public:
  Terminal(int inputFd, int outputFd);
  ~Terminal() override;  // gives the terminal back if still taken
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Raw mode and the signal handlers; nothing is written yet.
  void take();
  // Asks the terminal where its cursor is: {row, column} from 1, or none when it does not
  // answer within a second. Keys typed meanwhile are kept for later.
  std::optional<std::pair<int, int>> cursorPosition();
  // From here the console shows on this terminal and reads its keys from it.
  void attach(Console& console);
  // Everything written out, then the terminal given back in its usual state.
  void restore();
  // Before another program takes over: everything written out, the whole window scrolling
  // again and the mode given back; what the screen shows, the cursor and the colours stay
  // for that program.
  void release();
  // The other program did not start: raw mode and the scrolling region again.
  void retake();

  std::optional<Key> pollKey() override;
  Key waitKey() override;
  bool typedAhead() override;

 private:
  // After a stop: raw mode again and the screen drawn anew from the model.
  void takeAgain();
  // The whole screen drawn again from the model (or the request for a larger window).
  void redraw();
  // Reads one byte of what the terminal sends, waiting at most `timeoutMs` (-1: until
  // something comes); follows size changes. Without `wantKeys`, only size changes.
  void readInput(int timeoutMs, bool wantKeys = true);
  // Reads one byte of input into the decoder (or notes the end of input).
  void readByte();
  void decodeWaitingKeys();
  void followSize();
  std::optional<Key> nextKey();

  int input_;
  int output_;
  FdSink sink_;
  AnsiWriter writer_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  Console* console_ = nullptr;
  termios original_{};
  bool taken_ = false;
  bool endOfInput_ = false;
  bool lateReport_ = false;  // a cursor report asked for may still come: it is no key
  int waitingBytes_ = 0;     // input bytes known to wait in the terminal, not read yet
  int resizePipe_[2] = {-1, -1};
  int rows_ = 25;
  int columns_ = 80;
};

}  // namespace mibo
