#pragma once

#include <cstddef>
#include <string_view>

#include "files/Channels.h"
#include "platform/Clock.h"

namespace mibo {

// One line of an output header on the output channel: the first `titleWidth` characters of
// `title` (the package title) from column 1, a column move to `spaceColumn`, a space, the
// date, a space and the time, then a line end.
void writeDatedTitleLine(ChannelTable& channels, Clock& clock, std::string_view title,
                         std::size_t titleWidth, int spaceColumn);

}  // namespace mibo
