#include "files/SameFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/AsciiCase.h"
#include "files/HostNames.h"

namespace mibo {

namespace {

// The host path a typed file name resolves to, as the channels would open it.
std::optional<std::string> resolvedFile(SystemCalls& system, std::string_view name) {
  if (deviceName(name) != DeviceName::none) return std::nullopt;
  return resolvedHostPath(name, system);
}

// The absolute path, folded to upper case: once a file of one spelling is created, a name
// that differs by case only resolves to it.
std::string foldedPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path normal = std::filesystem::weakly_canonical(path, error);
  if (error) normal = std::filesystem::absolute(path, error).lexically_normal();
  return foldCase(normal.string());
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
