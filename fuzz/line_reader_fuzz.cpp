// The channels' line reader on arbitrary bytes, read back through reads of arbitrary short
// lengths: the lines with their ends (CR LF or LF, the last one possibly without) are the
// file, byte for byte, and the end comes exactly after the last line.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "base/Failure.h"
#include "files/Channels.h"
#include "platform/SystemCalls.h"

namespace {

// Real reads, each cut to at most `longest` bytes.
class ShortReads : public mibo::SystemCalls {
 public:
  std::size_t longest = 1;
  ssize_t read(int fd, void* buffer, size_t count) override {
    return SystemCalls::read(fd, buffer, std::min(count, longest));
  }
};

const std::string& scratchFile() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/LINES.TXT";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  if (size == 0) return 0;
  ShortReads system;
  system.longest = data[0] % 64 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  ChannelTable table;
  table.system = &system;
  openForReading(table, scratchFile(), handoff::controlChannel);
  std::size_t at = 0;
  while (!atEnd(table, handoff::controlChannel)) {
    const std::string line = readLine(table, handoff::controlChannel);
    fuzz::require(bytes.substr(at, line.size()) == line, "a line is not the file's bytes");
    fuzz::require(line.find('\n') == std::string::npos, "a line holds a line feed");
    at += line.size();
    if (bytes.substr(at, 2) == "\r\n") {
      at += 2;
    } else if (bytes.substr(at, 1) == "\n") {
      at += 1;
    } else {
      fuzz::require(at == bytes.size(), "a line ends without a line end before the end");
    }
  }
  fuzz::require(at == bytes.size(), "the end came before the last line");
  bool failed = false;
  try {
    readLine(table, handoff::controlChannel);
  } catch (const Failure&) {
    failed = true;
  }
  fuzz::require(failed, "a line read after the end");
  closeChannels(table, {1});
  fuzz::require(!isOpen(table, 1), "the channel stays open");
  return 0;
}
