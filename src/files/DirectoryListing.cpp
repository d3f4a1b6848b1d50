#include "files/DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>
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

// Case-blind order, as the folded names compare (bytes unsigned), the names as they are when
// the folded ones are equal.
bool lessCaseBlind(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(foldCase(a[i]));
    const auto y = static_cast<unsigned char>(foldCase(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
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

EntryKind kindOf(int folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return EntryKind::file;
  if (entry.d_type == DT_DIR) return EntryKind::directory;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return EntryKind::other;
  struct stat info {};
  if (::fstatat(folder, entry.d_name, &info, 0) != 0) return EntryKind::other;
  if (S_ISDIR(info.st_mode)) return EntryKind::directory;
  return S_ISREG(info.st_mode) ? EntryKind::file : EntryKind::other;
}

std::string_view nameIn(const std::string& text, const ListedSpan& span) {
  return std::string_view(text).substr(span.start, span.length);
}

// Appends `name` to the listing's text; false when the text would pass what a span reaches.
bool keep(FileListing& listing, std::string_view name, bool directory) {
  if (listing.text.size() + name.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  listing.names.push_back({static_cast<std::uint32_t>(listing.text.size()),
                           static_cast<std::uint16_t>(name.size()), directory});
  listing.text += name;
  return true;
}

// Each name whose shown form differs from it gets that form after the names: whatever a name
// holds shows one cell per character (a line feed in it shows as its glyph, so the listing
// keeps its rows and columns), and a directory has "<DIR>" after it.
void showNames(FileListing& listing) {
  constexpr std::string_view directoryMark = "<DIR>";
  for (ListedSpan& span : listing.names) {
    const std::string_view name = nameIn(listing.text, span);
    std::string shown = shownText(name);
    if (span.directory) shown += directoryMark;
    if (shown == name) continue;
    if (listing.text.size() + shown.size() > std::numeric_limits<std::uint32_t>::max())
      throw Failure("too many names to list");
    span.start = static_cast<std::uint32_t>(listing.text.size());
    span.length = static_cast<std::uint16_t>(shown.size());
    listing.text += shown;
  }
}

void listMatchingNames(const Place& place, FileListing& listing) {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(place.directory.c_str()), &::closedir);
  if (!folder) throw Failure("no such directory");
  const bool showDotNames = !place.pattern.empty() && place.pattern.front() == '.';
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (entry == nullptr) {
      if (errno != 0) throw Failure("directory unreadable");
      break;
    }
    const std::string_view name(entry->d_name);
    if (name.front() == '.' && (!showDotNames || name == "." || name == "..")) continue;
    if (!wildcardMatch(place.pattern, name)) continue;
    const EntryKind kind = kindOf(::dirfd(folder.get()), *entry);
    if (kind == EntryKind::other) continue;
    if (!keep(listing, name, kind == EntryKind::directory)) throw Failure("too many names to list");
  }
  folder.reset();
  const std::string& text = listing.text;
  std::sort(listing.names.begin(), listing.names.end(),
            [&text](const ListedSpan& a, const ListedSpan& b) {
              return lessCaseBlind(nameIn(text, a), nameIn(text, b));
            });
  showNames(listing);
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
  listMatchingNames(place, listing);
  if (listing.names.empty()) throw Failure("no file matches");
  struct statvfs space {};
  if (realSystemCalls().statvfs(place.directory.c_str(), &space) == 0) {
    listing.freeBytes = static_cast<unsigned long long>(space.f_bavail) * space.f_frsize;
  }
  return listing;
}

std::string_view listedName(const FileListing& listing, std::size_t index) {
  return nameIn(listing.text, listing.names[index]);
}

}  // namespace mibo
