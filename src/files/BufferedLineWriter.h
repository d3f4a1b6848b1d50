#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/Channels.h"

namespace mibo {

// Lines for a channel open for writing, gathered and written in pieces of up to 64 KiB
// instead of one write each (a header part may have a million lines). The console channel
// gets each line as it comes. Nothing is written on its own when the writer goes: the owner
// calls flush, also before a failure goes on, so that the file keeps every line given.
class BufferedLineWriter {
 public:
  BufferedLineWriter(ChannelTable& channels, int channel);

  void line(std::string_view text);  // text and the line end that writeLine gives
  // A piece of a line; `whole`: the line ends with it (and gets the line end of `line`).
  void piece(std::string_view text, bool whole);
  void flush();  // throws Failure as writeText does

 private:
  static constexpr std::size_t pieceSize = std::size_t{64} * 1024;
  ChannelTable& channels_;
  int channel_;
  bool lineByLine_;
  std::string pending_;
};

}  // namespace mibo
