/*
 * Duplicates a low descriptor above the hand-off range before closing the original, so a failed
 * duplication loses nothing.
 */
#include "platform/OwnDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

namespace mibo {

int ownDescriptor(int fd) {
  if (fd < 0 || fd >= firstOwnDescriptor) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, firstOwnDescriptor);
  if (moved < 0) return fd;
  ::close(fd);
  return moved;
}

}  // namespace mibo
