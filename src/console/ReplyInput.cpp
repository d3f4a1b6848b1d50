#include "console/ReplyInput.h"

#include "base/Utf8.h"
#include "console/Console.h"

namespace mibo {

namespace {

constexpr std::size_t longestReply = 255;  // characters

bool isEnter(const Key& key) {
  return key.text == "\r" || key.text == "\n";
}

bool isBackspace(const Key& key) {
  return key.text == "\x7f" || key.text == "\b";
}

// A key that types something: it has a character and no control character among its bytes
// (C0, DEL, or a C1 control in UTF-8).
bool isPrintable(const Key& key) {
  if (key.text.empty()) return false;
  for (std::size_t i = 0; i < key.text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(key.text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte == 0xC2 && i + 1 < key.text.size()) {
      const auto next = static_cast<unsigned char>(key.text[i + 1]);
      if (next >= 0x80 && next < 0xA0) return false;
    }
  }
  return true;
}

// Takes back the echo of the last character: the cell just before the cursor, which is on
// the row above when the echo wrapped.
void eraseEcho(Console& console) {
  Screen& screen = console.screen;
  int row = screen.row;
  int column = screen.column;
  if (screen.pastEnd) {
    column = screenColumns;
  } else if (column > 1) {
    --column;
  } else if (row > 1) {
    --row;
    column = screenColumns;
  } else {
    return;
  }
  moveCursor(console, row, column);
  printText(console, " ");
  moveCursor(console, row, column);
}

}  // namespace

std::string readReply(Console& console, std::string_view prompt) {
  printText(console, prompt);
  std::string reply;
  for (;;) {
    const Key key = waitForKey(console);
    if (isEnter(key)) {
      printLine(console, "");
      return reply;
    }
    if (isBackspace(key)) {
      if (reply.empty()) continue;
      reply.erase(lastShownCharacterStart(reply));
      eraseEcho(console);
      continue;
    }
    if (!isPrintable(key)) continue;
    const std::size_t width = shownWidth(key.text);
    if (shownWidth(reply) + width > longestReply) continue;
    reply += key.text;
    printText(console, key.text);
  }
}

}  // namespace mibo
