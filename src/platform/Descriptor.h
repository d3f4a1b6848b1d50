#pragma once

#include <utility>

namespace mibo {

class SystemCalls;

// An open descriptor that is closed when its owner goes, unless it was released first.
class Descriptor {
 public:
  Descriptor() = default;
  Descriptor(SystemCalls& system, int fd) : system_(&system), fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept
      : system_(other.system_), fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      system_ = other.system_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives the descriptor up to the caller, who closes it from now on.
  int release() { return std::exchange(fd_, -1); }
  // Closes it now (nothing when there is none); never fails.
  void reset();

 private:
  SystemCalls* system_ = nullptr;
  int fd_ = -1;
};

}  // namespace mibo
