#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "terminal/TerminalHarness.h"

namespace mibo::test {

// A fresh folder under the system's temporary folder, removed with all it holds at the end.
class TestFolder {
 public:
  explicit TestFolder(std::string_view kind = "mibo") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(kind) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path = std::filesystem::canonical(pattern);
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  void write(const std::filesystem::path& name, std::string_view content) const {
    std::ofstream(path / name, std::ios::binary) << content;
  }
  std::string read(const std::filesystem::path& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::filesystem::path& name) const {
    return std::filesystem::exists(path / name);
  }

  std::filesystem::path path;
};

// The shell in `folder`; the stand-in it hands over to logs what it received into `log`,
// does not wait and does not hand back.
inline TerminalOptions loggingStandinOptions(const std::filesystem::path& folder,
                                             const std::filesystem::path& log) {
  TerminalOptions options;
  options.workingDirectory = folder;
  options.environment = {{"MIBO_STANDIN_NOWAIT", "1"},
                         {"MIBO_STANDIN_NOHANDBACK", "1"},
                         {"MIBO_STANDIN_LOG", log.string()}};
  return options;
}

// The NAME=VALUE fields of the first line of a stand-in's log (tab separated).
inline std::map<std::string, std::string> firstLoggedFields(const std::string& log) {
  std::map<std::string, std::string> fields;
  std::istringstream entries(log.substr(0, log.find('\n')));
  std::string entry;
  while (std::getline(entries, entry, '\t')) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) fields[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  return fields;
}

}  // namespace mibo::test
