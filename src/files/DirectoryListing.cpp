#include "files/DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// A name read from the folder: where it lies in the text of the names read.
struct ReadName {
  std::size_t start = 0;
  std::uint32_t length = 0;
  bool directory = false;
};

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

// The names as shown, in the sorted order of `order`, in one text.
void showNames(const std::string& read, const std::vector<ReadName>& order, FileListing& listing) {
  constexpr std::string_view directoryMark = "<DIR>";
  std::size_t room = 0;
  for (const ReadName& name : order)
    room += name.length + (name.directory ? directoryMark.size() : 0);
  listing.text.reserve(room);
  listing.names.reserve(order.size());
  for (const ReadName& name : order) {
    // Whatever a name holds shows one cell per character: a line feed or a carriage return
    // in it shows as its glyph, so the listing keeps its rows and columns.
    const std::size_t start = listing.text.size();
    listing.text += shownText(std::string_view(read).substr(name.start, name.length));
    if (name.directory) listing.text += directoryMark;
    listing.names.push_back({start, listing.text.size() - start});
  }
}

void listMatchingNames(const Place& place, FileListing& listing) {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(place.directory.c_str()), &::closedir);
  if (!folder) throw Failure("no such directory");
  const bool showDotNames = !place.pattern.empty() && place.pattern.front() == '.';
  std::string read;  // the names read, one after another
  std::vector<ReadName> found;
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
    found.push_back(
        {read.size(), static_cast<std::uint32_t>(name.size()), kind == EntryKind::directory});
    read += name;
  }
  folder.reset();
  std::sort(found.begin(), found.end(), [&read](const ReadName& a, const ReadName& b) {
    const std::string_view names(read);
    return lessCaseBlind(names.substr(a.start, a.length), names.substr(b.start, b.length));
  });
  showNames(read, found, listing);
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
  const ListedSpan& span = listing.names[index];
  return std::string_view(listing.text).substr(span.start, span.length);
}

}  // namespace mibo
