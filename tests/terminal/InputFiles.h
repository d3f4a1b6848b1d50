#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace mibo::test {

// Files a run only reads, as they were before it: their device and inode, their size and
// contents and their time of change, set back to a day long past so that any write, even of
// the same bytes, shows.
class InputFiles {
 public:
  InputFiles(const std::filesystem::path& folder, std::initializer_list<std::string> names)
      : folder_(folder) {
    for (const std::string& name : names) {
      const std::string path = (folder / name).string();
      const timespec past[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
      ::utimensat(AT_FDCWD, path.c_str(), past, 0);
      states_.push_back({name, stateOf(path)});
    }
  }

  // The names of the files that are no longer as they were; empty when none changed.
  std::vector<std::string> changed() const {
    std::vector<std::string> names;
    for (const auto& [name, before] : states_) {
      if (stateOf((folder_ / name).string()) != before) names.push_back(name);
    }
    return names;
  }

 private:
  struct State {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    long long changedSeconds = 0;
    long changedNanoseconds = 0;
    std::string contents;
    bool operator==(const State&) const = default;
  };

  static State stateOf(const std::string& path) {
    State state;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return state;
    state.device = info.st_dev;
    state.inode = info.st_ino;
    state.size = info.st_size;
    state.changedSeconds = info.st_mtim.tv_sec;
    state.changedNanoseconds = info.st_mtim.tv_nsec;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    state.contents = text.str();
    return state;
  }

  std::filesystem::path folder_;
  std::vector<std::pair<std::string, State>> states_;
};

}  // namespace mibo::test
