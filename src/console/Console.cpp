/*
 * Carries out screen and key operations on a Console. Drawing changes the Screen model first and
 * tells the display afterwards, because the display is handed the model to read from. Moving the
 * cursor touches the model alone; the display catches up when a key read flushes it or places the
 * cursor. The display may be absent, but a key read without a keyboard throws EndOfInput.
 */
#include "console/Console.h"

#include <algorithm>

#include "base/Failure.h"

namespace mibo {

namespace {

// The mask keeps the low four bits, so 17 becomes 1 and -1 becomes 15.
std::uint8_t paletteColour(int colour) {
  return static_cast<std::uint8_t>(colour & 0x0F);
}

}  // namespace

void clearScreen(Console& console) {
  Screen& screen = console.screen;
  for (int row = 1; row <= scrollingRows; ++row) {
    fillRow(screen.cellsOf(row), Cell{U' ', screen.fg, screen.bg});
  }
  screen.row = 1;
  screen.column = 1;
  screen.pastEnd = false;
  if (console.display != nullptr) console.display->cleared(screen);
}

void clearNoticeRow(Console& console) {
  Screen& screen = console.screen;
  fillRow(screen.cellsOf(screenRows), Cell{U' ', screen.fg, screen.bg});
  if (console.display != nullptr)
    console.display->cellsWritten(screen, screenRows, 1, screenColumns);
}

void moveCursor(Console& console, int row, int column) {
  Screen& screen = console.screen;
  screen.row = std::clamp(row, 1, screenRows);
  screen.column = std::clamp(column, 1, screenColumns);
  screen.pastEnd = false;
}

// Colour numbers are taken modulo 16, the size of the palette.
void setColours(Console& console, int foreground, int background, int border) {
  Screen& screen = console.screen;
  screen.fg = paletteColour(foreground);
  screen.bg = paletteColour(background);
  screen.ownColours = true;
  const std::uint8_t newBorder = paletteColour(border);
  // Foreground and background are only stored for later writes, so the display hears of a border
  // change alone, and only of a real one.
  if (newBorder == screen.border) return;
  screen.border = newBorder;
  if (console.display != nullptr) console.display->borderChanged(screen);
}

// Ctrl+C comes back from here as an ordinary key; only waitForKey turns it into Interrupted.
Key pollKey(Console& console) {
  if (console.display != nullptr) console.display->flush(console.screen);
  if (console.keyboard == nullptr) throw EndOfInput{};
  return console.keyboard->pollKey().value_or(Key{});
}

Key waitForKey(Console& console) {
  if (console.display != nullptr) {
    // With keys already waiting, buffered output can stay back for a later flush, but the cursor
    // must still be brought to its place.
    if (console.keyboard != nullptr && console.keyboard->typedAhead()) {
      console.display->placeCursor(console.screen);
    } else {
      console.display->flush(console.screen);
    }
  }
  if (console.keyboard == nullptr) throw EndOfInput{};
  Key key = console.keyboard->waitKey();
  if (key.text == interruptKey) throw Interrupted{};
  return key;
}

Key pausePrompt(Console& console, std::string_view text) {
  moveCursor(console, 24, 1);
  printText(console, text);
  // Ctrl+C leaves by exception at this point, before the erasure, so the prompt is then still on
  // row 24.
  Key key = waitForKey(console);
  erasePausePrompt(console);
  return key;
}

void erasePausePrompt(Console& console) {
  moveCursor(console, 24, 1);
  printLine(console, std::string(54, ' '));
}

}  // namespace mibo
