#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/Utf8.h"
#include "console/Display.h"

namespace mibo::test {

// Keeps every run of cells written to the screen, in order, so that a test can tell what
// was shown even when it has since been cleared or scrolled away.
class ScreenTrace : public Display {
 public:
  std::vector<std::string> runs;

  void cellsWritten(const Screen& screen, int row, int first, int last) override {
    std::string run;
    for (int column = first; column <= last; ++column) appendUtf8(run, screen.at(row, column).ch);
    runs.push_back(std::move(run));
  }
  void scrolled(const Screen&) override {}
  void cleared(const Screen&) override {}
  void borderChanged(const Screen&) override {}
  void flush(const Screen&) override {}

  // How many written runs hold `text`.
  long count(std::string_view text) const {
    return std::count_if(runs.begin(), runs.end(), [&](const std::string& run) {
      return run.find(text) != std::string::npos;
    });
  }
  bool shown(std::string_view text) const { return count(text) > 0; }
};

}  // namespace mibo::test
