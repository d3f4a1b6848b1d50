#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "handoff/HandOffBlock.h"
#include "mibo/handoff.h"

namespace mibo {

using handoff::largestBlock;

// What the screen shows at a hand-off: colours and the cursor.
struct ConsoleLine {
  int foreground = 7, background = 0, border = 0, row = 1, column = 1;
  bool operator==(const ConsoleLine&) const = default;
};

struct DecodedBlock {
  HandOffBlock block;
  std::optional<ConsoleLine> console;
};

// The block as text: "MIBO HANDOFF 1", each slot as "NAME LENGTH" LF, the value's bytes,
// LF; then "console FG BG BORDER ROW COLUMN" LF.
std::string encodeBlock(const HandOffBlock& block, const std::optional<ConsoleLine>& console);
// Empty optional when the text is not a valid block (wrong first line, a missing or
// truncated slot, more than `largestBlock` bytes). Unknown lines are skipped.
std::optional<DecodedBlock> decodeBlock(std::string_view text);

}  // namespace mibo
