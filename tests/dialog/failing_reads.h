#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/SystemCalls.h"

namespace mibo::test {

// Real system calls, except that a file whose name ends in `name` gives only its first
// `goodBytes` bytes and then an I/O error, as a file on a failing disk would.
class FailingReads : public SystemCalls {
 public:
  FailingReads(std::string name, std::size_t goodBytes)
      : name_(std::move(name)), goodBytes_(goodBytes) {}

  int open(const char* path, int flags, mode_t mode) override {
    const int fd = SystemCalls::open(path, flags, mode);
    const std::string_view opened(path);
    if (fd >= 0 && opened.ends_with(name_)) {
      watched_ = fd;
      given_ = 0;
    }
    return fd;
  }
  ssize_t read(int fd, void* buffer, size_t count) override {
    if (fd != watched_) return SystemCalls::read(fd, buffer, count);
    if (given_ >= goodBytes_) {
      errno = EIO;
      return -1;
    }
    const ssize_t got = SystemCalls::read(fd, buffer, std::min(count, goodBytes_ - given_));
    if (got > 0) given_ += static_cast<std::size_t>(got);
    return got;
  }
  int close(int fd) override {
    if (fd == watched_) watched_ = -1;
    return SystemCalls::close(fd);
  }

 private:
  std::string name_;
  std::size_t goodBytes_;
  int watched_ = -1;
  std::size_t given_ = 0;
};

}  // namespace mibo::test
