#include "handoff/PackagePrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/SystemCalls.h"

namespace mibo {

namespace {

// The folder that holds the running executable.
std::vector<std::string> executableFolder() {
  std::array<char, 4096> buffer{};
  const ssize_t length =
      realSystemCalls().readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  const std::string path(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return {slash == 0 ? std::string("/") : path.substr(0, slash)};
}

// The folders of PATH in order. Empty entries are left out: the working folder holds the
// user's files, not the package.
std::vector<std::string> pathFolders() {
  std::vector<std::string> folders;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return folders;
  const std::string_view text(path);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(':', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) folders.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return folders;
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
                                                  pathFolders};

bool isExecutableFile(const std::string& path) {
  struct stat status {};
  SystemCalls& system = realSystemCalls();
  return system.stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         system.access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> findPackageProgram(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  for (FolderSource source : lookupOrder) {
    for (const std::string& folder : source()) {
      std::string candidate = folder;
      if (candidate.back() != '/') candidate += '/';
      candidate += name;
      if (isExecutableFile(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace mibo
