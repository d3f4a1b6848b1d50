#include "console/Screen.h"

#include "base/Utf8.h"

namespace mibo {

std::string rowText(const Screen& screen, int row) {
  std::string text;
  if (row < 1 || row > screenRows) return text;
  for (int column = 1; column <= screenColumns; ++column) {
    appendUtf8(text, screen.at(row, column).ch);
  }
  return text;
}

}  // namespace mibo
