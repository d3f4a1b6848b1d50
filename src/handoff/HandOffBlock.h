#pragma once

#include <string>
#include <string_view>

#include "mibo/handoff.h"

namespace mibo {

// The five texts shared with the package programs across a hand-off, in this fixed order.
struct HandOffBlock {
  std::string controlName;
  std::string dataName;
  std::string outputName;
  std::string reservedSlot;
  std::string packageTitle;
  bool operator==(const HandOffBlock&) const = default;
};

// `dataName` holding this tells that the means of the analysis just done can be plotted.
using handoff::plotMarker;

}  // namespace mibo
