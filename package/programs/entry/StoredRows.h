#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace mibo::entry {

// The rows of a data file written one by one to a descriptor open for writing, each as soon
// as it is accepted (so that an interruption keeps them), and taken back from the end by
// cutting the file back to where that row began.
class StoredRows {
 public:
  // `fd` stands where the first row goes (the start of the empty file the shell left).
  explicit StoredRows(int fd);

  // Writes the row and its CR LF. Throws std::system_error when the write fails (the file is
  // then cut back to where the row began).
  void append(std::string_view row);
  // Cuts the last row written off the file; false when there is none. Throws
  // std::system_error when the file cannot be cut.
  bool takeBack();
  long count() const { return static_cast<long>(starts_.size()); }

 private:
  int fd_;
  off_t end_;
  std::vector<off_t> starts_;  // where each row written begins
  std::string line_;           // the row being written, its storage used again
};

}  // namespace mibo::entry
