/*
 * Measures a text by counting the bytes that start a UTF-8 character: é is two bytes, one column.
 */
#include "formats/TextColumns.h"

namespace mibo::formats {

int columnsOf(std::string_view text) {
  int columns = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

}  // namespace mibo::formats
