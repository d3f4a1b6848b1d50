/*
 * Turns a bare program name into a path by asking three folder sources in turn, each called afresh
 * on every lookup and free to give an empty list. The first executable match ends the search. A
 * failed lookup is explained by a second walk over the same sources, testing only whether the name
 * exists.
 */
#include "handoff/PackagePrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/ProgramSearch.h"
#include "platform/SystemCalls.h"

namespace mibo {

namespace {

// A slash would let the name reach outside the folder it is joined to, and "." or ".." would name
// a folder.
bool validProgramName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The folder that holds the running executable.
std::vector<std::string> executableFolder() {
  std::array<char, 4096> buffer{};
  const ssize_t length =
      realSystemCalls().readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  // readlink writes no terminating null, so the returned length bounds the string.
  const std::string path(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // "/opt/bin/mibo" gives "/opt/bin"; for "/mibo" the slash is at 0 and the substring would be
  // empty, so the root is named outright.
  return {slash == 0 ? std::string("/") : path.substr(0, slash)};
}

// Where an installed package keeps its programs: PREFIX/libexec/mibo beside PREFIX/bin.
std::vector<std::string> installedProgramsFolder() {
  std::vector<std::string> folders = executableFolder();
  for (std::string& folder : folders) {
    folder += '/';
    folder += handoff::packageFolderFromShell;
  }
  return folders;
}

using FolderSource = std::vector<std::string> (*)();

// Where the package's programs are looked for, in this order.
constexpr std::array<FolderSource, 3> lookupOrder{executableFolder, installedProgramsFolder,
                                                  absolutePathFolders};

}  // namespace

std::optional<std::string> findPackageProgram(std::string_view name) {
  if (!validProgramName(name)) return std::nullopt;
  for (FolderSource source : lookupOrder) {
    for (const std::string& folder : source()) {
      if (auto found = executableIn(folder, name)) return found;
    }
  }
  return std::nullopt;
}

// Meaningful only after findPackageProgram has failed: stat succeeds for a runnable file too.
std::string missingProgramLine(std::string_view name) {
  const std::string shown(name);
  if (validProgramName(name)) {
    for (FolderSource source : lookupOrder) {
      for (std::string folder : source()) {
        if (folder.back() != '/') folder += '/';
        struct stat status {};
        if (realSystemCalls().stat((folder + shown).c_str(), &status) == 0)
          return shown + " is not executable";
      }
    }
  }
  return shown + " was not found beside mibo, in ../libexec/mibo or on PATH";
}

}  // namespace mibo
