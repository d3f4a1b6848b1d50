// The key decoder on arbitrary bytes, fed in pieces at arbitrary times: every byte ends up in
// exactly one key, in order, and once the Escape wait is over nothing is held back.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "terminal/KeyDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  using namespace std::chrono_literals;
  if (size == 0) return 0;
  // The first byte cuts the rest into pieces of 1 to 16 bytes, each arriving 0 to 120 ms
  // after the one before.
  const std::size_t pieceLength = data[0] % 16 + 1;
  const auto gap = std::chrono::milliseconds((data[0] / 16) * 8);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  KeyDecoder decoder;
  KeyDecoder::Time now{};
  std::string seen;
  auto drain = [&] {
    while (std::optional<Key> key = decoder.next(now)) {
      fuzz::require(!key->sequence.empty(), "a key made of no bytes");
      fuzz::require(key->text.empty() || key->sequence.find(key->text) != std::string::npos ||
                        key->text == "\x1b",
                    "a key's text is not among its bytes");
      seen += key->sequence;
    }
  };
  for (std::size_t at = 0; at < bytes.size(); at += pieceLength) {
    decoder.feed(bytes.substr(at, pieceLength), now);
    drain();
    if (const auto deadline = decoder.deadline()) {
      fuzz::require(*deadline <= now + KeyDecoder::escapeTimeout,
                    "a deadline beyond the Escape wait");
    }
    now += gap;
  }
  now += KeyDecoder::escapeTimeout + 1ms;
  drain();
  fuzz::require(decoder.empty(), "bytes held back after the Escape wait");
  fuzz::require(seen == bytes, "the keys' bytes are not the bytes fed");
  return 0;
}
