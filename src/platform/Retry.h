#pragma once

#include <cerrno>

namespace mibo {

// Makes the call again for as long as a signal interrupts it (a negative result with EINTR);
// gives back the first result that is not an interruption.
template <typename Call>
auto retryOnInterrupt(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

}  // namespace mibo
