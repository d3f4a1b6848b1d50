#include "files/DirectoryListing.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/AsciiCase.h"
#include "base/Failure.h"
#include "base/Utf8.h"
#include "files/HostNames.h"
#include "platform/SystemCalls.h"

namespace mibo {

namespace {

// A name to list, with its sort key (the name with case folded) made once.
struct ListedName {
  std::string folded;
  std::string name;
  bool directory = false;
};

bool lessCaseBlind(const ListedName& a, const ListedName& b) {
  return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
}

// The bytes of one character of `text` at `pos`: a whole UTF-8 character, or one byte.
std::size_t characterLength(std::string_view text, std::size_t pos) {
  const std::size_t length = utf8SequenceLength(text, pos);
  return length == 0 ? 1 : length;
}

bool matchFrom(std::string_view pattern, std::size_t p, std::string_view name, std::size_t n) {
  // The classic greedy match with one point to go back to after the last "*".
  std::size_t starP = std::string_view::npos;
  std::size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += characterLength(name, n);
    } else if (p < pattern.size() && foldCase(pattern[p]) == foldCase(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      starN += characterLength(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct Place {
  std::string directory;  // as the host names it
  std::string pattern;    // the last component
};

// The typed pattern on this machine: "\" and "/" both separate, and a drive letter and
// colon name its one file system ("C:\X\*.CTL" is "/X/*.CTL", "C:*.CTL" is "*.CTL" in the
// current folder). The directory part is found ignoring case, as the names are typed for a
// case-blind system.
Place placeOf(std::string_view typed) {
  const bool driveOnly = typed.size() == 2 && typed[1] == ':';
  const std::optional<std::string> path =
      typed.empty() || driveOnly ? std::optional<std::string>("*") : hostPath(typed);
  if (!path) throw Failure("pattern not valid");
  const std::size_t slash = path->rfind('/');
  Place place;
  if (slash == std::string::npos) {
    place.directory = ".";
    place.pattern = *path;
  } else {
    const std::string directory = slash == 0 ? "/" : path->substr(0, slash);
    const std::optional<std::string> found = resolveCase(directory);
    if (!found) throw Failure("directory named ambiguously");
    place.directory = *found;
    place.pattern = path->substr(slash + 1);
  }
  // Every name, as "*.*" meant on DOS, where a name without an extension matched it too.
  if (place.pattern.empty() || place.pattern == "*.*") place.pattern = "*";
  return place;
}

// Regular files and directories are listed, symbolic links by what they point to. The type
// that reading the directory gave is used where it tells (no stat for most entries).
enum class EntryKind { other, file, directory };

EntryKind kindOf(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  if (entry.is_directory(error)) return EntryKind::directory;
  if (!error && entry.is_regular_file(error)) return EntryKind::file;
  return EntryKind::other;
}

std::vector<std::string> matchingNames(const Place& place) {
  std::error_code error;
  std::filesystem::directory_iterator entries(place.directory, error);
  if (error) throw Failure("no such directory");
  const bool showDotNames = !place.pattern.empty() && place.pattern.front() == '.';
  std::vector<ListedName> listed;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) throw Failure("directory unreadable");
    std::string name = entries->path().filename().string();
    if (name.front() == '.' && !showDotNames) continue;
    if (!wildcardMatch(place.pattern, name)) continue;
    const EntryKind kind = kindOf(*entries);
    if (kind == EntryKind::other) continue;
    std::string folded = foldCase(name);
    listed.push_back({std::move(folded), std::move(name), kind == EntryKind::directory});
  }
  if (error) throw Failure("directory unreadable");
  std::sort(listed.begin(), listed.end(), lessCaseBlind);
  std::vector<std::string> names;
  names.reserve(listed.size());
  for (ListedName& entry : listed) {
    // Whatever a name holds shows one cell per character: a line feed or a carriage return
    // in it shows as its glyph, so the listing keeps its rows and columns.
    names.push_back(shownText(entry.name));
    if (entry.directory) names.back() += "<DIR>";
  }
  return names;
}

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  return matchFrom(pattern, 0, name, 0);
}

// An empty pattern lists every name of the current folder. Names beginning with "." are
// listed only when the pattern begins with "." too; "." and ".." never are (the directory
// iterator does not give them).
FileListing matchingFiles(std::string_view pattern) {
  const Place place = placeOf(pattern);
  FileListing listing;
  listing.names = matchingNames(place);
  if (listing.names.empty()) throw Failure("no file matches");
  struct statvfs space {};
  if (realSystemCalls().statvfs(place.directory.c_str(), &space) == 0) {
    listing.freeBytes = static_cast<unsigned long long>(space.f_bavail) * space.f_frsize;
  }
  return listing;
}

}  // namespace mibo
