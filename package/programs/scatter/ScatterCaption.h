#pragma once

#include <string>

#include "ScatterData.h"

namespace mibo::scatter {

inline constexpr int captionDigits = 7;

// "n = 55   r = 0.8038380   r squared = 0.6461556"
std::string statisticsText(long long pairs, const ScatterLine& line);
// "Y = 31.88811 + 1.331271 X", or why there is no line.
std::string equationText(const ScatterLine& line);

}  // namespace mibo::scatter
