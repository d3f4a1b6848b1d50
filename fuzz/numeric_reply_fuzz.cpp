// Reply rules on arbitrary text: a numeric reply is a 16-bit value or a Failure, nothing
// else; the first letter is the reply's first whole character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "base/Failure.h"
#include "console/Replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  try {
    const std::int16_t value = numericReply(reply);
    // The same reply gives the same value.
    fuzz::require(numericReply(reply) == value, "numericReply is not a function of the reply");
    // A reply with no digit at all is 0.
    if (reply.find_first_of("0123456789") == std::string_view::npos) {
      fuzz::require(value == 0, "a reply without digits is not 0");
    }
  } catch (const Failure&) {
    fuzz::require(reply.find_first_of("0123456789") != std::string_view::npos,
                  "a reply without digits fails");
  }
  const std::string letter = firstLetter(reply);
  fuzz::require(reply.substr(0, letter.size()) == letter, "the first letter is not a prefix");
  fuzz::require(letter.empty() == reply.empty(), "a reply has no first letter");
  fuzz::require(letter.size() <= 4, "the first letter is longer than one character");
  return 0;
}
