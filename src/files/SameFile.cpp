#include "files/SameFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/AsciiCase.h"
#include "files/HostNames.h"

namespace mibo {

namespace {

// The host path a typed file name resolves to, as the channels would open it.
std::optional<std::string> resolvedFile(SystemCalls& system, std::string_view name) {
  if (deviceName(name) != DeviceName::none) return std::nullopt;
  return resolvedHostPath(name, system);
}

// The parts of a path, empty ones and "." dropped; with `lexical`, ".." takes back the part
// before it.
std::vector<std::string> pathParts(const std::string& path, bool lexical) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(at, end - at);
    if (lexical && part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    at = end + 1;
  }
  return parts;
}

// "/" and the parts from `from` to `to`, after `head`.
std::string joined(std::string head, const std::vector<std::string>& parts, std::size_t from,
                   std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (head.empty() || head.back() != '/') head += '/';
    head += parts[i];
  }
  return head.empty() ? std::string("/") : head;
}

// The absolute path with its longest leading part that exists resolved by the system (links,
// "." and ".."), the rest as written, the whole normalised.
std::string weaklyCanonical(const std::string& path) {
  std::string absolute = path;
  if (absolute.empty() || absolute.front() != '/') {
    const std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
    absolute = std::string(here ? here.get() : "") + "/" + absolute;
  }
  const std::vector<std::string> parts = pathParts(absolute, false);
  std::string resolvedPath = joined("", parts, 0, parts.size());
  for (std::size_t count = parts.size() + 1; count-- > 0;) {
    char resolved[PATH_MAX];
    if (::realpath(joined("", parts, 0, count).c_str(), resolved) != nullptr) {
      resolvedPath = joined(resolved, parts, count, parts.size());
      break;
    }
  }
  const std::vector<std::string> normal = pathParts(resolvedPath, true);
  return joined("", normal, 0, normal.size());
}

// The absolute path, folded to upper case: once a file of one spelling is created, a name
// that differs by case only resolves to it.
std::string foldedPath(const std::string& path) {
  return foldCase(weaklyCanonical(path));
}

}  // namespace

bool sameFile(const ChannelTable& table, std::string_view nameA, std::string_view nameB) {
  SystemCalls& system = table.system != nullptr ? *table.system : realSystemCalls();
  const std::optional<std::string> pathA = resolvedFile(system, nameA);
  const std::optional<std::string> pathB = resolvedFile(system, nameB);
  if (!pathA || !pathB) return false;
  struct stat statA {};
  struct stat statB {};
  const bool aExists = system.stat(pathA->c_str(), &statA) == 0;
  const bool bExists = system.stat(pathB->c_str(), &statB) == 0;
  if (aExists && bExists) return statA.st_dev == statB.st_dev && statA.st_ino == statB.st_ino;
  if (aExists != bExists) return false;
  return foldedPath(*pathA) == foldedPath(*pathB);
}

}  // namespace mibo
