/*
 * Splits a string into UTF-8 characters by joining each continuation byte to the entry before it;
 * no byte is dropped.
 */
#include "setup/DesignCharacters.h"

namespace mibo {

namespace {

bool continuesCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::vector<std::string> designCharacters(std::string_view designString) {
  std::vector<std::string> characters;
  for (char byte : designString) {
    // Without the empty check, a leading continuation byte would call `back()` on an empty vector.
    if (continuesCharacter(byte) && !characters.empty()) {
      characters.back() += byte;
    } else {
      characters.emplace_back(1, byte);
    }
  }
  return characters;
}

}  // namespace mibo
