#include "ReplacedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace mibo::indvars {

void writeReplacing(const std::string& target,
                    const std::function<void(formats::ByteSink&)>& write) {
  std::string pattern = target + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    throw formats::WriteError(target + " cannot be written: " + std::strerror(errno));
  }
  const std::string temporary(name.data());
  bool closed = false;
  try {
    {
      formats::FdSink sink(fd, target);
      write(sink);
      sink.flush();
    }
    if (fsync(fd) != 0) throw formats::WriteError(target + ": " + std::strerror(errno));
    // mkstemp's file is for its owner alone; a data file is as any new file would be.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    closed = true;
    if (close(fd) != 0) throw formats::WriteError(target + ": " + std::strerror(errno));
  } catch (...) {
    if (!closed) close(fd);
    unlink(temporary.c_str());
    throw;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    throw formats::WriteError(target + " cannot be written: " + std::strerror(error));
  }
}

bool namesOpenFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  if (fd < 0 || stat(path.c_str(), &named) != 0 || fstat(fd, &open) != 0) return false;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace mibo::indvars
