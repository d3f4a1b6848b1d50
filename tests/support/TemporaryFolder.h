#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace mibo::test {

// The bytes of a file; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or empties the file and writes exactly `bytes` into it.
inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with all it holds at the end
// (also when a test took its permissions away).
class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string_view kind = "mibo") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(kind) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path = std::filesystem::canonical(pattern);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  void write(const std::filesystem::path& name, std::string_view content) const {
    writeFile(path / name, content);
  }
  std::string read(const std::filesystem::path& name) const { return readFile(path / name); }
  bool exists(const std::filesystem::path& name) const {
    return std::filesystem::exists(path / name);
  }

  std::filesystem::path path;
};

// A temporary folder that is the working directory while it lives.
class WorkingFolder : public TemporaryFolder {
 public:
  explicit WorkingFolder(std::string_view kind = "mibo")
      : TemporaryFolder(kind), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace mibo::test
