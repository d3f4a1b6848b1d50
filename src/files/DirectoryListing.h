#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mibo {

// True when `name` matches `pattern` ("*" any run, "?" any one character), case-blind.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Where one name lies in a listing's text (8 bytes a name).
struct ListedSpan {
  std::uint32_t start = 0;
  std::uint16_t length = 0;
  bool directory = false;  // while the names are read: the name is a directory's
};

// The files that match a pattern, and the free space beside them. The names lie in one text,
// as the folder gave them, each shown form that differs from its name (a directory's with
// "<DIR>") after them: a folder of a million names costs about 20 bytes a name beyond its
// names, no allocation each.
struct FileListing {
  std::string text;                  // the names, at most 4 GiB of them
  std::vector<ListedSpan> names;     // sorted case-blind
  unsigned long long freeBytes = 0;  // of the file system that holds the folder
};

// The name at `index` of the sorted names.
std::string_view listedName(const FileListing& listing, std::size_t index);

// The names of the files that match the pattern (which may carry a drive and a directory
// with "\" or "/"). Throws Failure when nothing matches or the directory does not exist.
FileListing matchingFiles(std::string_view pattern);

}  // namespace mibo
