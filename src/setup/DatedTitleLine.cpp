/*
 * Writes the title, date and time line that the analysis and crosstabulation headers share,
 * cutting the title by characters so that the date keeps its column.
 */
#include "setup/DatedTitleLine.h"

#include <string_view>

#include "files/Channels.h"
#include "platform/Clock.h"

namespace mibo {

namespace {

using handoff::outputChannel;

// The first `count` characters of `text`; a UTF-8 character counts once, as the channel's
// column does.
std::string_view leadingCharacters(std::string_view text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    // A byte of the form 10xxxxxx continues a character already counted.
    if ((byte & 0xC0) == 0x80) continue;
    // Stops at the first byte of the next character, so none is split: a count of 2 turns "aéb"
    // into "aé", three bytes.
    if (characters == count) return text.substr(0, pos);
    ++characters;
  }
  return text;
}

}  // namespace

void writeDatedTitleLine(ChannelTable& channels, Clock& clock, std::string_view title,
                         std::size_t titleWidth, int spaceColumn) {
  writeText(channels, outputChannel, leadingCharacters(title, titleWidth));
  tabTo(channels, outputChannel, spaceColumn);
  writeText(channels, outputChannel, " ");
  writeText(channels, outputChannel, currentDate(clock));
  writeText(channels, outputChannel, " ");
  writeLine(channels, outputChannel, currentTime(clock));
}

}  // namespace mibo
