/*
 * Compares what the descriptor and the path each lead to before unlinking; lstat does not follow a
 * symbolic link, so a link at the path is left alone.
 */
#include "prepare/EmptyControlFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace mibo::prepare {

bool removeIfStillEmpty(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  if (fd < 0 || path.empty() || ::fstat(fd, &open) != 0 || ::lstat(path.c_str(), &named) != 0) {
    return false;
  }
  const bool same = S_ISREG(open.st_mode) && S_ISREG(named.st_mode) &&
                    open.st_dev == named.st_dev && open.st_ino == named.st_ino;
  if (!same || open.st_size != 0 || named.st_size != 0) return false;
  return ::unlink(path.c_str()) == 0;
}

}  // namespace mibo::prepare
