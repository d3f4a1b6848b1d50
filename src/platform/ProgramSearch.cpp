/*
 * Splits PATH afresh on each search and tries its folders in order until one holds an executable
 * regular file.
 */
#include "platform/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace mibo {

std::vector<std::string> absolutePathFolders() {
  std::vector<std::string> folders;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return folders;
  const std::string_view text(path);
  std::size_t start = 0;
  // `<=` lets an empty last entry pass through and be skipped. For "/bin::/usr" `start` goes 0, 5,
  // 6, then 11, past the size 10.
  while (start <= text.size()) {
    std::size_t end = text.find(':', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start && text[start] == '/') folders.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::optional<std::string> executableIn(std::string folder, std::string_view name) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  folder += name;
  struct stat status {};
  // X_OK alone would accept a searchable folder, hence the regular file test; stat follows
  // symbolic links.
  if (::stat(folder.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
      ::access(folder.c_str(), X_OK) == 0) {
    return folder;
  }
  return std::nullopt;
}

std::optional<std::string> findOnPath(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  for (const std::string& folder : absolutePathFolders()) {
    if (auto found = executableIn(folder, name)) return found;
  }
  return std::nullopt;
}

}  // namespace mibo
