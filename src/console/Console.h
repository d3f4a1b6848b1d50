#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/Display.h"
#include "console/Keyboard.h"
#include "console/Screen.h"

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
// Prints at the cursor; "\r" ends the row, a tab moves to column 8k+1, any other character
// (a line feed too) takes one cell. Text past column 80 wraps (deferred); past row 24 it
// scrolls. A text that is valid UTF-8 shows as UTF-8; any other text shows every byte as
// its code page 437 character.
void printText(Console& console, std::string_view text);
void printLine(Console& console, std::string_view text);
// Spaces up to `column`; nothing when there already; past it: that column of the next row.
void tabTo(Console& console, int column);
// The number frame: a space or minus sign, the digits, one space.
void printNumber(Console& console, long value);
void printNumber(Console& console, float value);
// Prints the prompt, then reads a typed line with echo (at most 255 characters; Backspace
// edits; Enter ends and is echoed as a line end). Throws EndOfInput when the keyboard goes.
std::string readReply(Console& console, std::string_view prompt = {});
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
