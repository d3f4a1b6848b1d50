#pragma once

#include <span>
#include <string>
#include <string_view>

#include "session/ShellState.h"

namespace mibo {

// The stored items of the header text: the leading marker, then the scrambled items.
std::span<const std::string_view> storedHeaderItems();

// The header text that stored items decode to: the first item (the marker) is skipped, the
// characters of the others are decoded in order with counters that run across item bounds.
std::string decodeHeaderItems(std::span<const std::string_view> items);

// Decodes the stored items into `headerText` and sets `packageTitle` (characters 263-322).
void loadHeaderText(ShellState& state);

}  // namespace mibo
