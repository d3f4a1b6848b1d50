/*
 * Turns names typed in DOS style into paths on the host, in two stages. The first works on the
 * string alone: it recognises device words and strips blanks and a drive letter. The second looks
 * at the disk through the given SystemCalls and settles letter case one path component at a time,
 * so each directory is already corrected when the next name is looked up in it.
 */
#include "files/HostNames.h"

#include <sys/stat.h>

#include <array>
#include <vector>

#include "base/AsciiCase.h"
#include "platform/SystemCalls.h"

namespace mibo {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Blanks before and after a typed name are not part of a DOS name.
std::string_view withoutBlanks(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// A link whose target is gone still counts as present, since lstat does not follow it. Any error
// counts as absent.
bool exists(SystemCalls& system, const std::string& path) {
  struct stat info;
  return system.lstat(path.c_str(), &info) == 0;
}

// The entries of `directory` that equal `name` when case is ignored.
std::vector<std::string> entriesMatching(SystemCalls& system, const std::string& directory,
                                         std::string_view name) {
  std::vector<std::string> entries;
  std::vector<std::string> found;
  // The first component of a relative path comes with an empty directory, meaning the current
  // folder. A folder that cannot be read yields no matches, so resolveCase keeps the name as
  // typed.
  if (system.directoryNames(directory.empty() ? "." : directory.c_str(), entries) != 0) {
    return found;
  }
  for (std::string& entry : entries) {
    if (equalIgnoringCase(entry, name)) found.push_back(std::move(entry));
  }
  return found;
}

}  // namespace

DeviceName deviceName(std::string_view name) {
  struct Device {
    std::string_view name;
    DeviceName device;
  };
  static constexpr std::array<Device, 6> devices{{
      {"PRN", DeviceName::printer},
      {"LPT1", DeviceName::printer},
      {"LPT2", DeviceName::printer},
      {"LPT3", DeviceName::printer},
      {"NUL", DeviceName::null},
      {"CON", DeviceName::console},
  }};
  name = withoutBlanks(name);
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  for (const Device& device : devices) {
    if (equalIgnoringCase(name, device.name)) return device.device;
  }
  return DeviceName::none;
}

std::optional<std::string> hostPath(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  name = withoutBlanks(name);
  // Trimmed again after the drive, so "C: X.CTL" gives "X.CTL"; "C:" alone becomes empty and is
  // refused below.
  if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') name = withoutBlanks(name.substr(2));
  if (name.empty() || name.size() > longestHostPath) return std::nullopt;
  std::string path(name);
  std::size_t part = 0;  // the length of the path's current part
  for (char& c : path) {
    if (c == '\\') c = '/';
    part = c == '/' ? 0 : part + 1;
    if (part > longestHostPart) return std::nullopt;
  }
  return path;
}

std::optional<std::string> resolveCase(const std::string& path, SystemCalls& system) {
  if (path.empty() || exists(system, path)) return path;
  std::string resolved = path.front() == '/' ? "/" : "";
  bool missing = false;  // a component matched nothing: the rest is taken as it stands
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view component(path.data() + start, end - start);
    bool last = end == path.size();
    if (!component.empty()) {
      std::string candidate = resolved + std::string(component);
      // An exact spelling wins over its case variants, and the directory is read only without one.
      // With "DATA" on disk but no such file in it, "data/x.ctl" becomes "DATA/x.ctl": the first
      // part is matched, the second sets `missing`, and anything after it would be copied without
      // a lookup.
      if (!missing && !exists(system, candidate) && component != "." && component != "..") {
        std::vector<std::string> found = entriesMatching(system, resolved, component);
        if (found.size() > 1) return std::nullopt;
        if (found.size() == 1) {
          candidate = resolved + found.front();
        } else {
          missing = true;
        }
      }
      resolved = candidate;
      if (!last) resolved += '/';
    } else if (!last && !resolved.empty() && resolved.back() != '/') {
      resolved += '/';
    }
    start = end + 1;
  }
  return resolved;
}

std::optional<std::string> resolvedHostPath(std::string_view name, SystemCalls& system) {
  const std::optional<std::string> path = hostPath(name);
  if (!path) return std::nullopt;
  return resolveCase(*path, system);
}

}  // namespace mibo
