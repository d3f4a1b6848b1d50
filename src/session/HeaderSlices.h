#pragma once

#include <string>

#include "session/ShellState.h"

namespace mibo {

// Slices of the decoded header text by 1-based positions; a slice past the end gives the
// characters that exist.
std::string menuHeader(const ShellState& state);         // 1-420
std::string screenHeader(const ShellState& state);       // 181 to the end
std::string packageTitleSlice(const ShellState& state);  // 263-322

}  // namespace mibo
