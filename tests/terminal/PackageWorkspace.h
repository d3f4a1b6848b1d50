#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/TemporaryFolder.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {

// A workspace with mibo and real package programs beside it, as the installed layout finds
// them.
class PackageWorkspace : public TemporaryFolder {
 public:
  explicit PackageWorkspace(std::initializer_list<std::string_view> programs)
      : TemporaryFolder("mibo-package") {
    std::filesystem::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    for (std::string_view program : programs) {
      std::filesystem::copy_file(std::filesystem::path(MIBO_PACKAGE_BIN_DIR) / program,
                                 path / program);
    }
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    return options;
  }
};

// The row of the screen that shows exactly `text` (trailing blanks aside); 0 when none.
inline int rowShowing(const TerminalHarness& run, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (run.rowTrimmed(row) == text) return row;
  }
  return 0;
}

// Waits for `text`, then types `reply`.
inline bool answer(TerminalHarness& run, std::string_view text, std::string_view reply) {
  if (!run.waitForText(text)) return false;
  run.type(reply);
  return true;
}

// The main menu's prompt on the last row the shell uses for it.
inline bool atMainMenu(TerminalHarness& run) {
  return run.waitUntil([&] {
    return rowShowing(run, "     Choice: 1//") != 0 &&
           run.screenText().find("Set up Control File") != std::string::npos;
  });
}

}  // namespace mibo::test
