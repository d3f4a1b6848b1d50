#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "console/Console.h"
#include "files/Channels.h"
#include "mibo/package.h"

namespace mibo::kit {

class WatchedKeyboard;

// The channel that holds a program's output, whether the shell left it or the program opened it.
inline constexpr int outputChannel = 3;

// The output of the run: none, the one the shell left on channel 3, or one the program opened
// by a typed name.
struct Output {
  bool open = false;
  std::string name;         // as the shell named it or as typed
  bool reviewable = false;  // a file the shell can page afterwards (not a device)
};

using ClockNow = std::function<std::chrono::steady_clock::time_point()>;

// One run of a package program: what the shell handed over, the console and the channels.
struct Session {
  std::string program;    // its own name, "MISCSTAT.EXE"
  package::Block block;   // as received; handed back with outputName and dataName as set
  Console console;        // the 80 x 25 screen, mirrored on the terminal
  ChannelTable channels;  // the channels the shell left, and those the program opens
  Output output;
  WatchedKeyboard* keys = nullptr;  // the keyboard, watched for Ctrl+C
  ClockNow now = [] { return std::chrono::steady_clock::now(); };
  bool row25Used = false;  // progress is showing on row 25
};

}  // namespace mibo::kit
