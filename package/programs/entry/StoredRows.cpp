/*
 * Appends rows to a descriptor and keeps the offset at which each began, so that the last can be
 * cut off again. end_ moves on only once a row is written whole, and is where a failed row is cut
 * back to.
 */
#include "entry/StoredRows.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace mibo::entry {

namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void cutTo(int fd, off_t offset) {
  if (::ftruncate(fd, offset) != 0) fail("the data file cannot be cut back");
  // ftruncate leaves the file offset alone; without the seek the next row would be written beyond
  // the cut, after a gap of zero bytes.
  if (::lseek(fd, offset, SEEK_SET) != offset) fail("the data file cannot be cut back");
}

}  // namespace

StoredRows::StoredRows(int fd) : fd_(fd), end_(::lseek(fd, 0, SEEK_CUR)) {
  if (end_ < 0) fail("the data file cannot be written");
}

void StoredRows::append(std::string_view row) {
  line_.assign(row);
  line_ += "\r\n";
  std::string_view rest = line_;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Saved first, since the calls below may change errno; a write of 0 bytes sets none.
      const int error = written < 0 ? errno : ENOSPC;
      (void)::ftruncate(fd_, end_);
      (void)::lseek(fd_, end_, SEEK_SET);
      throw std::system_error(error, std::generic_category(), "the data file cannot be written");
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  starts_.push_back(end_);
  end_ += static_cast<off_t>(line_.size());
}

bool StoredRows::takeBack() {
  if (starts_.empty()) return false;
  cutTo(fd_, starts_.back());
  end_ = starts_.back();
  starts_.pop_back();
  return true;
}

}  // namespace mibo::entry
