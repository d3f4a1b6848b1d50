#include "console/ScreenWriting.h"

#include <algorithm>

#include "console/Console.h"
#include "console/Replies.h"
#include "console/ScreenWriter.h"

namespace mibo {

void printText(Console& console, std::string_view text) {
  ScreenWriter writer(console);
  writer.text(text);
  writer.finish();
}

void printLine(Console& console, std::string_view text) {
  ScreenWriter writer(console);
  writer.text(text);
  writer.lineEnd();
  writer.finish();
}

void tabTo(Console& console, int column) {
  column = std::clamp(column, 1, screenColumns);
  Screen& screen = console.screen;
  ScreenWriter writer(console);
  // A cursor past the end counts as one column beyond the last, so even a tab to the last column
  // begins with a line end.
  const int current = screen.pastEnd ? screenColumns + 1 : screen.column;
  if (current > column) writer.lineEnd();
  while (!screen.pastEnd && screen.column < column) writer.put(U' ');
  writer.finish();
}

void printNumber(Console& console, long value) {
  printText(console, numberFrame(value));
}

void printNumber(Console& console, float value) {
  printText(console, numberFrame(value));
}

}  // namespace mibo
