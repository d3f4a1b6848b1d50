#include "platform/Descriptor.h"

#include "platform/SystemCalls.h"

namespace mibo {

void Descriptor::reset() {
  // Closed once, not retried: after close the descriptor is gone whatever it reports.
  if (fd_ >= 0 && system_ != nullptr) system_->close(fd_);
  fd_ = -1;
}

}  // namespace mibo
