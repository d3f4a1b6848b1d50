#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "formats/LineSource.h"
#include "formats/PieceLayout.h"

namespace mibo::formats {

// Told the bytes of each block as it is read; may throw to end the reading (the exception
// leaves next() as it came).
using BlockHook = std::function<void(std::uint64_t bytes)>;

// Lines of a descriptor: of the bytes of `span`, read with pread (the descriptor is not
// moved), or without a span from where it stands to its end, read as FdLineSource reads.
class PieceLineSource : public LineSource {
 public:
  PieceLineSource(int fd, std::string name, long linesBefore, std::size_t lineLimit,
                  std::optional<ByteSpan> span, BlockHook hook);

 protected:
  long fill(char* into, std::size_t size) override;

 private:
  int fd_;
  std::optional<ByteSpan> span_;
  std::uint64_t at_ = 0;
  BlockHook hook_;
};

}  // namespace mibo::formats
