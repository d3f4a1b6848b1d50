#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mibo {

// True when `name` matches `pattern` ("*" any run, "?" any one character), case-blind.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// The files that match a pattern, and the free space beside them.
struct FileListing {
  std::vector<std::string> names;    // sorted case-blind; a directory with "<DIR>" after it
  unsigned long long freeBytes = 0;  // of the file system that holds the folder
};

// The names of the files that match the pattern (which may carry a drive and a directory
// with "\" or "/"). Throws Failure when nothing matches or the directory does not exist.
FileListing matchingFiles(std::string_view pattern);

}  // namespace mibo
