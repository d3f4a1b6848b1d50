// The hand-off block's wire format on arbitrary bytes: decoding never fails in any other way
// than saying "not a block", and a block that decodes encodes to a text that decodes to it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "handoff/BlockFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<DecodedBlock> decoded = decodeBlock(text);
  if (!decoded) return 0;
  fuzz::require(size <= largestBlock, "a block larger than the limit was taken");
  const std::string encoded = encodeBlock(decoded->block, decoded->console);
  const std::optional<DecodedBlock> again = decodeBlock(encoded);
  fuzz::require(again.has_value(), "an encoded block does not decode");
  fuzz::require(again->block == decoded->block, "the slots change in a round trip");
  fuzz::require(again->console == decoded->console, "the console line changes in a round trip");
  fuzz::require(encodeBlock(again->block, again->console) == encoded, "encoding is not stable");
  return 0;
}
