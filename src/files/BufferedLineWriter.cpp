#include "files/BufferedLineWriter.h"

#include "base/Failure.h"

namespace mibo {

namespace {

bool isConsole(const ChannelTable& channels, int channel) {
  if (channel < 1 || channel > highestChannel) throw Failure("no such channel");
  return channels.channels[static_cast<std::size_t>(channel)].device == ChannelDevice::console;
}

}  // namespace

BufferedLineWriter::BufferedLineWriter(ChannelTable& channels, int channel)
    : channels_(channels), channel_(channel), lineByLine_(isConsole(channels, channel)) {}

void BufferedLineWriter::line(std::string_view text) {
  piece(text, true);
}

void BufferedLineWriter::piece(std::string_view text, bool whole) {
  if (lineByLine_) {
    if (whole) {
      writeLine(channels_, channel_, text);
    } else {
      writeText(channels_, channel_, text);
    }
    return;
  }
  pending_ += text;
  if (whole) pending_ += "\r\n";  // the line end that writeLine gives a file or the printer
  if (pending_.size() >= pieceSize) flush();
}

void BufferedLineWriter::flush() {
  if (pending_.empty()) return;
  std::string gathered;
  gathered.swap(pending_);
  writeText(channels_, channel_, gathered);
}

}  // namespace mibo
