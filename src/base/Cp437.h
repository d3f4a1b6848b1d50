#pragma once

namespace mibo {

// The character that code page 437 shows for a byte, control codes included (0x01 is a
// smiling face, 0x7F a house); 0x00 shows as a blank.
char32_t cp437Character(unsigned char byte);

}  // namespace mibo
