#include "shell/FileColumns.h"

#include <string>

#include "base/Utf8.h"
#include "files/DirectoryListing.h"

namespace mibo {

namespace {

constexpr int slotWidth = 16;  // the listing's columns: five to a row of 80

// Names in columns of 16, five to a row; a longer name takes as many columns as it needs
// with at least one blank after it, and starts a new row when it does not fit the rest.
void printColumns(Console& console, const FileListing& listing) {
  std::string line;
  int used = 0;
  for (std::size_t index = 0; index < listing.names.size(); ++index) {
    const std::string_view name = listedName(listing, index);
    const int width = static_cast<int>(shownWidth(name));
    const int slots = width / slotWidth + 1;
    if (used > 0 && used + slots * slotWidth > screenColumns) {
      printLine(console, line);
      line.clear();
      used = 0;
    }
    line += name;
    used += slots * slotWidth;
    if (used < screenColumns)
      line += std::string(static_cast<std::size_t>(slots * slotWidth - width), ' ');
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (!line.empty()) printLine(console, line);
}

}  // namespace

void listFiles(Console& console, std::string_view pattern) {
  const FileListing listing = matchingFiles(pattern);
  printColumns(console, listing);
  printLine(console, " " + std::to_string(listing.freeBytes) + " Bytes free");
}

}  // namespace mibo
