#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/StartScreen.h"

namespace mibo::test {

// The rows of the main menu as the shell draws it, from row 1 to the prompt on row 21.
inline const std::vector<std::string> menuRows{
    "",
    "                               M A I N   M E N U",
    "",
    "         ==============================================================",
    "            Mibo: Statistical Analysis for the Behavioural Sciences",
    "         ==============================================================",
    "",
    "   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis",
    "   2.  Plotting Utility",
    "   3.  Hierarchical Regression, Single Precision",
    "   4.  Crosstabulation",
    "   5.  Miscellaneous Statistics",
    "   6.  Set up Control File",
    "   7.  Store/transfer Data",
    "   8.  Dummy Variables",
    "   9.  Hierarchical Regression, Double Precision",
    "   D.  Display directory information",
    "   H.  Help",
    "   Q.  Exit Mibo",
    "",
    "     Choice: 1//",
};

// The whole screen of the main menu waiting for a reply; `notice` on row 25.
inline std::string menuScreen(std::string_view notice = {}) {
  std::string text;
  for (const std::string& row : menuRows) text += row + "\n";
  text += "\n\n\n";  // rows 22-24
  text += std::string(notice);
  return text;
}

inline std::string startScreenText() {
  return menuScreen(runTimeNotice);
}

}  // namespace mibo::test
