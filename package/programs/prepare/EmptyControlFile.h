#pragma once

#include <string>

namespace mibo::prepare {

// Removes the file at `path` when it is the very file open on `fd` (the same device and
// inode) and it is still empty, so that a control file created and never written leaves
// nothing behind. True when it was removed.
bool removeIfStillEmpty(int fd, const std::string& path);

}  // namespace mibo::prepare
