/*
 * Cuts the bytes of a write at CR LF and hands finished lines to the session's output; an
 * unfinished tail waits in line_ for the next write or flush.
 */
#include "ChannelSink.h"

#include "kit/Output.h"

namespace mibo::conting {

void ChannelSink::write(std::string_view bytes) {
  for (;;) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) break;
    line_.append(bytes.substr(0, end));
    kit::outputLine(session_, line_);
    line_.clear();
    bytes.remove_prefix(end + 2);
  }
  line_.append(bytes);
}

void ChannelSink::flush() {
  if (!line_.empty()) kit::outputLine(session_, line_);
  line_.clear();
}

}  // namespace mibo::conting
