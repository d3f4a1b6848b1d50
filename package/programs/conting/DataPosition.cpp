/*
 * Finds the current offset and counts the newlines before it with pread, which leaves the offset
 * alone; a read that fails or ends early gives 0, not a partial count.
 */
#include "DataPosition.h"

#include <unistd.h>

#include <algorithm>
#include <array>

namespace mibo::conting {

long linesBeforePosition(int fd) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at <= 0) return 0;
  std::array<char, 64 * 1024> block{};
  long lines = 0;
  for (off_t from = 0; from < at;) {
    const auto want = static_cast<std::size_t>(std::min<off_t>(at - from, block.size()));
    const ssize_t got = ::pread(fd, block.data(), want, from);
    if (got <= 0) return 0;
    lines += static_cast<long>(std::count(block.data(), block.data() + got, '\n'));
    from += got;
  }
  return lines;
}

}  // namespace mibo::conting
