#pragma once

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/SystemCalls.h"

namespace mibo::test {

// The real calls, with the descriptors held counted and chosen calls made to fail: "the n-th
// call of this name from now on fails with this errno".
class ScriptedSystemCalls : public SystemCalls {
 public:
  // The n-th call of `name` ("open", "read", "write", "close", "pipe", "duplicate", "spawn")
  // counted from now fails with `error` (n = 1: the next one); n = 0: every call from now.
  void fail(std::string_view name, int error, long n = 1) {
    faults_[std::string(name)] = Fault{n, error};
  }

  // From now on every write takes at most `most` bytes, as a write that a signal cut short
  // does (0: whole writes again).
  void shortenWrites(std::size_t most) { shortWrites_ = most; }

  std::set<int> held;  // descriptors opened through these calls and not closed yet

  // How many calls of `name` were made.
  long count(const std::string& name) const {
    const auto found = made_.find(name);
    return found == made_.end() ? 0 : found->second;
  }

  int open(const char* path, int flags, mode_t mode) override {
    if (failing("open")) return -1;
    return keep(SystemCalls::open(path, flags, mode));
  }
  ssize_t read(int fd, void* buffer, size_t count) override {
    if (failing("read")) return -1;
    return SystemCalls::read(fd, buffer, count);
  }
  ssize_t write(int fd, const void* buffer, size_t count) override {
    if (failing("write")) return -1;
    if (shortWrites_ > 0 && count > shortWrites_) count = shortWrites_;
    return SystemCalls::write(fd, buffer, count);
  }
  int close(int fd) override {
    held.erase(fd);
    const int result = SystemCalls::close(fd);  // closed either way, as the kernel does
    return failing("close") ? -1 : result;
  }
  int pipe(int fds[2]) override {
    if (failing("pipe")) return -1;
    const int result = SystemCalls::pipe(fds);
    if (result == 0) held.insert({fds[0], fds[1]});
    return result;
  }
  int duplicate(int fd) override {
    if (failing("duplicate")) return -1;
    return keep(SystemCalls::duplicate(fd));
  }
  pid_t spawn(const char* file, char* const argv[], int stdinFd, int errorFd) override {
    if (failing("spawn")) return -1;
    return SystemCalls::spawn(file, argv, stdinFd, errorFd);
  }

 private:
  struct Fault {
    long countdown;  // calls to go until the one that fails; 0: every call fails
    int error;
  };

  bool failing(const std::string& name) {
    ++made_[name];
    const auto found = faults_.find(name);
    if (found == faults_.end()) return false;
    Fault& fault = found->second;
    errno = fault.error;
    if (fault.countdown == 0) return true;
    if (--fault.countdown > 0) return false;
    faults_.erase(found);
    return true;
  }
  int keep(int fd) {
    if (fd >= 0) held.insert(fd);
    return fd;
  }

  std::size_t shortWrites_ = 0;
  std::map<std::string, Fault> faults_;
  std::map<std::string, long> made_;
};

}  // namespace mibo::test
