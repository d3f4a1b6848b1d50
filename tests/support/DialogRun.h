#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TemporaryFolder.h"
#include "console/Keyboard.h"
#include "session/ShellState.h"

namespace mibo::test {

// Each UTF-8 character of `text` one key ("\r" is Enter, "\x7f" Backspace).
std::vector<Key> keysOf(std::string_view text);
Key arrowUpKey();   // a key that produces no character
Key functionKey();  // F1

// Keys from a script; when they run out, the keyboard is gone (EndOfInput).
class ScriptedKeyboard : public Keyboard {
 public:
  std::deque<Key> keys;
  std::size_t keysRead = 0;
  void type(std::string_view text);  // one key per character, as keysOf gives them
  void press(Key key) { keys.push_back(std::move(key)); }
  std::optional<Key> pollKey() override;
  Key waitKey() override;
};

struct HandedOff {};  // thrown by the recording launcher: the run ends there

struct ChannelRecord {
  int channel = 0;
  std::string path;  // the file, relative to the test's folder when inside it
  bool writing = false;
  long offset = 0;  // the descriptor's position at the hand-off
  bool operator==(const ChannelRecord&) const = default;
};

struct HandOffRecord {
  std::string program;
  HandOffBlock block;
  ConsoleLine console;
  std::vector<ChannelRecord> channels;  // every open channel, by number
};

// Records the hand-off (with each channel's file and offset, after the channels settled)
// and throws HandedOff; programs named in `missing` cannot be started (Failure).
class RecordingLauncher : public Launcher {
 public:
  std::optional<HandOffRecord> record;
  std::set<std::string> missing;
  [[noreturn]] void launch(std::string_view program, const HandOffBlock& block,
                           const ConsoleLine& console, ChannelTable& channels) override;
};

// Keeps every line sent, one vector per print job; `failing` makes every line fail.
class RecordingPrinter : public Printer {
 public:
  std::vector<std::vector<std::string>> jobs;
  bool jobOpen = false;
  bool failing = false;
  bool lineOpen = false;  // a part was sent: the next part or line continues it
  std::string saying;     // what the printer says about a failure
  std::string complaint() const override { return saying; }
  void line(std::string_view text) override;
  void part(std::string_view text) override;
  void endJob() override;
  std::vector<std::string> allLines() const;
};

// 03-07-1994 14:05:09
class FixedClock : public Clock {
 public:
  ClockReading reading{1994, 3, 7, 14, 5, 9};
  ClockReading now() override { return reading; }
};

// The whole shell on a scripted keyboard, the recording launcher and printer and the fixed
// clock, in a fresh temporary folder that is the working directory for the test's life.
class DialogRun {
  WorkingFolder workspace_{"mibo-dialog"};  // first made, last removed

 public:
  DialogRun();
  ~DialogRun();
  DialogRun(const DialogRun&) = delete;
  DialogRun& operator=(const DialogRun&) = delete;

  ScriptedKeyboard keyboard;
  RecordingLauncher launcher;
  RecordingPrinter printer;
  FixedClock clock;
  ShellState state;  // wired to the above; a test may preset the block before run()

  std::filesystem::path folder = workspace_.path;
  void writeFile(std::string_view name, std::string_view content) const;
  std::string readFile(std::string_view name) const;
  bool exists(std::string_view name) const;

  enum class End { quit, keysRanOut, handedOff };
  // Runs the shell from start-up with these keys typed; returns when Q ends it, the keys
  // run out, or it hands off.
  End run(std::string_view keys);
  End run(const std::vector<Key>& keys);
  End end = End::keysRanOut;
  int exitStatus = -1;

  bool handedOff() const { return launcher.record.has_value(); }
  const HandOffRecord& handOff() const { return *launcher.record; }

  std::string row(int n) const;  // the 80 characters of row n
  std::string rowTrimmed(int n) const;
  std::string screenText() const;  // rows 1-25 trimmed at the right, joined by "\n"
};

}  // namespace mibo::test
