#pragma once

#include <string_view>

namespace mibo {

// Where the terminal's bytes go: a descriptor, or a test's capture.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

}  // namespace mibo
