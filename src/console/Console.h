#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/Display.h"
#include "console/Keyboard.h"
#include "console/ReplyInput.h"
#include "console/Screen.h"
#include "console/ScreenWriting.h"

namespace mibo {

// The text console: the screen model, what mirrors it, and where keys come from.
struct Console {
  Screen screen;
  Display* display = nullptr;    // none: nothing mirrors the model (dialog tests)
  Keyboard* keyboard = nullptr;  // must be set before any key is read
};

// Blanks rows 1-24 in the current background and puts the cursor at row 1, column 1.
// Row 25 is left as it is: the main menu erases it itself after every reply.
void clearScreen(Console& console);
// Blanks row 25 in the current colours; the cursor stays where it is.
void clearNoticeRow(Console& console);
void moveCursor(Console& console, int row, int column);
// Sets foreground, background and border. The real screen shows any of the 16 colours, so
// this never fails here; the callers would ignore a failure anyway.
void setColours(Console& console, int foreground, int background, int border);
// A waiting key, or the empty key (text and sequence empty) when none waits.
Key pollKey(Console& console);
// Ctrl+C.
inline constexpr std::string_view interruptKey = "\x03";

// Waits for one key; nothing is echoed. Ctrl+C throws Interrupted instead, at every prompt
// (the replies and the pauses all wait here).
Key waitForKey(Console& console);
// Row 24: the prompt, one key, the erasure; gives back the key.
Key pausePrompt(Console& console, std::string_view text);
// Row 24, column 1: 54 spaces and a line end.
void erasePausePrompt(Console& console);

}  // namespace mibo
