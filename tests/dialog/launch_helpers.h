#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/DialogRun.h"

namespace mibo::test {

// Lines as a file holds them, each ended by CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The lines of a file written by the shell (CR LF ends).
inline std::vector<std::string> fileLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

// Whether the screen shows these rows (trimmed at the right), one right below the other.
inline testing::AssertionResult showsRows(const DialogRun& run,
                                          const std::vector<std::string>& expected) {
  for (int first = 1; first + static_cast<int>(expected.size()) - 1 <= 25; ++first) {
    bool all = true;
    for (std::size_t i = 0; i < expected.size() && all; ++i) {
      all = run.rowTrimmed(first + static_cast<int>(i)) == expected[i];
    }
    if (all) return testing::AssertionSuccess();
  }
  std::string wanted;
  for (const std::string& line : expected) wanted += "  [" + line + "]\n";
  return testing::AssertionFailure() << "rows not shown:\n"
                                     << wanted << "screen:\n"
                                     << run.screenText();
}

inline bool showsAnywhere(const DialogRun& run, std::string_view text) {
  return run.screenText().find(text) != std::string::npos;
}

inline const ChannelRecord* channelOf(const HandOffRecord& record, int channel) {
  for (const ChannelRecord& entry : record.channels) {
    if (entry.channel == channel) return &entry;
  }
  return nullptr;
}

// The date and time of the dialog runs' fixed clock, as the output headers show them.
inline constexpr std::string_view fixedDateTime = "03-07-1994 14:05:09";

}  // namespace mibo::test
