/*
 * Supplies a LineSource with blocks of bytes from a descriptor, either one span of a file or
 * everything from where the descriptor stands, and reports each block's size to a hook.
 */
#include "formats/PieceSource.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace mibo::formats {

PieceLineSource::PieceLineSource(int fd, std::string name, long linesBefore, std::size_t lineLimit,
                                 std::optional<ByteSpan> span, BlockHook hook)
    : LineSource(std::move(name), linesBefore, lineLimit),
      fd_(fd),
      span_(span),
      at_(span ? span->begin : 0),
      hook_(std::move(hook)) {}

long PieceLineSource::fill(char* into, std::size_t size) {
  size = std::min(size, blockSize);
  // Once at_ reaches the end of the span this gives 0, and fill returns 0 as read does at the end
  // of a file.
  if (span_) size = static_cast<std::size_t>(std::min<std::uint64_t>(size, span_->end - at_));
  if (size == 0) return 0;
  for (;;) {
    const ssize_t count =
        span_ ? ::pread(fd_, into, size, static_cast<off_t>(at_)) : ::read(fd_, into, size);
    if (count < 0 && errno == EINTR) continue;
    if (count > 0) {
      at_ += static_cast<std::uint64_t>(count);
      if (hook_) hook_(static_cast<std::uint64_t>(count));
    }
    return static_cast<long>(count);
  }
}

}  // namespace mibo::formats
