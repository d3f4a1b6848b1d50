#pragma once

#include <array>
#include <string_view>

#include "mibo/handoff.h"

namespace mibo {

// One entry of the help menu: the line shown and the help file paged for it. The file is
// looked for in the current directory under exactly this name.
struct HelpTopic {
  std::string_view menuLine;
  std::string_view fileName;
};

inline constexpr std::array<HelpTopic, 6> helpTopics{{
    {"1.  Variance/Covariance/Trend Analysis", "AOVHELP.HLP"},
    {"2.  Plotting", "CHRTHELP.HLP"},
    {"3.  Hierarchical regression", "REGRHELP.HLP"},
    {"4.  On line statistics", "STATHELP.HLP"},
    {"5.  Crosstabulation", "CONTHELP.HLP"},
    {"6.  Data Storage.", "ENTRHELP.HLP"},
}};

// The channel a help file is read from while it is paged.
using handoff::helpChannel;

}  // namespace mibo
