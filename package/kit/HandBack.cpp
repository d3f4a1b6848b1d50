/*
 * Finds the shell and replaces this process by it. findShell takes the first executable among the
 * folders that shellFolders lists; execShell puts the encoded block into a memory file, duplicates
 * it onto the agreed descriptor and calls execve. When a step fails, execShell returns the reason
 * and the caller goes on running.
 */
#include "kit/HandBack.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mibo::kit {

namespace {

std::string ownFolder() {
  std::array<char, 4096> self{};
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length <= 0) return {};
  const std::string path(self.data(), static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // For a program in the root folder, substr would give an empty text.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads errno, so it must be called before close or another call can change it.
std::string failed(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::vector<std::string> shellFolders(std::string_view programFolder, std::string_view path) {
  std::vector<std::string> folders;
  if (!programFolder.empty()) {
    folders.emplace_back(programFolder);
    folders.push_back(std::string(programFolder) + "/../../bin");
  }
  std::size_t start = 0;
  // The last round sets start to size + 1, which ends the loop. "/usr/bin::bin" gives only
  // /usr/bin: the empty entry and the relative one are skipped.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start && path[start] == '/') folders.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::optional<std::string> findShell() {
  const char* path = std::getenv("PATH");
  for (std::string folder : shellFolders(ownFolder(), path != nullptr ? path : "")) {
    if (folder.back() != '/') folder += '/';
    const std::string candidate = folder + "mibo";
    if (package::detail::isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string execShell(const package::Block& block) {
  const std::optional<std::string> shell = findShell();
  if (!shell) return "mibo was not found beside this program, in its installation or on PATH";
  const std::string text = package::encodeBlock(block);
  if (text.size() > package::largestBlock) return "the texts to hand back are larger than 64 KiB";
  const int file = ::memfd_create("mibo-handoff", MFD_CLOEXEC);
  if (file < 0) return failed("the hand-back block cannot be made");
  // Duplicated descriptors share one offset, so without the rewind a plain read from descriptor
  // 100 would start at the end of the block.
  if (!package::detail::writeAll(file, text) || ::lseek(file, 0, SEEK_SET) != 0) {
    const std::string reason = failed("the hand-back block cannot be written");
    ::close(file);
    return reason;
  }
  package::detail::closeOthersAtExec();
  // dup2 leaves close-on-exec clear on the copy, so descriptor 100 outlives execve while the
  // original, made with MFD_CLOEXEC, would not.
  if (::dup2(file, package::blockDescriptor) != package::blockDescriptor) {
    const std::string reason = failed("descriptor 100 cannot be laid out");
    ::close(file);
    return reason;
  }
  ::close(file);
  std::string name("mibo");
  char* argv[] = {name.data(), nullptr};
  ::execve(shell->c_str(), argv, environ);
  const std::string reason = failed(*shell + " cannot be started");
  ::close(package::blockDescriptor);
  return reason;
}

}  // namespace mibo::kit
