#pragma once

#include <string>
#include <string_view>

#include "console/Screen.h"

namespace mibo::test {

inline std::string trimmedRow(const Screen& screen, int row) {
  std::string text = rowText(screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The cursor stands right after the main menu's "     Choice: 1// ", below its last entry.
inline bool atMainMenuPrompt(const Screen& screen) {
  constexpr std::string_view prompt = "     Choice: 1// ";
  return screen.row > 2 && screen.column == static_cast<int>(prompt.size()) + 1 &&
         trimmedRow(screen, screen.row) == "     Choice: 1//" &&
         rowText(screen, screen.row).starts_with(prompt) &&
         trimmedRow(screen, screen.row - 2) == "   Q.  Exit Mibo";
}

// The cursor stands at the start of the row below "Press any key to continue".
inline bool atAnyKeyPrompt(const Screen& screen) {
  return screen.column == 1 && screen.row > 1 &&
         trimmedRow(screen, screen.row - 1) == "Press any key to continue";
}

}  // namespace mibo::test
