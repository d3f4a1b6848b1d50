#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "terminal/ByteSink.h"

namespace mibo {

// Bytes for the terminal, gathered in place and written to the sink in one write when asked,
// or first when what comes next would not fit. What is added goes straight into the room
// left: no allocation, no copy of its own.
class PendingBytes {
 public:
  static constexpr std::size_t capacity = std::size_t{8} * 1024;

  explicit PendingBytes(ByteSink& sink) : sink_(sink) {}
  PendingBytes(const PendingBytes&) = delete;
  PendingBytes& operator=(const PendingBytes&) = delete;

  // Where up to `count` more bytes (at most `capacity`) may be written; `added` then tells how
  // many were.
  char* room(std::size_t count) {
    if (count > capacity - size_) send();
    return bytes_.data() + size_;
  }
  void added(std::size_t count) { size_ += count; }

  PendingBytes& operator+=(char byte) {
    *room(1) = byte;
    ++size_;
    return *this;
  }
  PendingBytes& operator+=(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    size_ += text.size();
    return *this;
  }

  std::size_t size() const { return size_; }
  void send() {
    if (size_ == 0) return;
    sink_.write(std::string_view(bytes_.data(), size_));
    size_ = 0;
  }

 private:
  ByteSink& sink_;
  std::array<char, capacity> bytes_;
  std::size_t size_ = 0;
};

}  // namespace mibo
