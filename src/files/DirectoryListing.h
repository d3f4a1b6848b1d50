#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mibo {

// True when `name` matches `pattern` ("*" any run, "?" any one character), case-blind.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Where one name lies in a listing's text.
struct ListedSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The files that match a pattern, and the free space beside them. The names lie one after
// another in one text, so that a folder of a million names costs a few bytes beyond them
// each, not an allocation each.
struct FileListing {
  std::string text;                  // every name as shown, a directory with "<DIR>" after it
  std::vector<ListedSpan> names;     // sorted case-blind
  unsigned long long freeBytes = 0;  // of the file system that holds the folder
};

// The name at `index` of the sorted names.
std::string_view listedName(const FileListing& listing, std::size_t index);

// The names of the files that match the pattern (which may carry a drive and a directory
// with "\" or "/"). Throws Failure when nothing matches or the directory does not exist.
FileListing matchingFiles(std::string_view pattern);

}  // namespace mibo
