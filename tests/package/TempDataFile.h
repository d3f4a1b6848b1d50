#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace mibo::test {

// A file of the given bytes in the tests' temporary folder, open for reading and standing at
// `standAt` (where a control file's rows begin, say); removed at the end.
class TempDataFile {
 public:
  explicit TempDataFile(const std::string& bytes, std::size_t standAt = 0) {
    std::string name = ::testing::TempDir() + "pieces-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("no temporary file");
    path_ = name;
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (count <= 0) throw std::runtime_error("the temporary file was not written");
      done += static_cast<std::size_t>(count);
    }
    ::close(fd);
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("the temporary file was not opened");
    ::lseek(fd_, static_cast<off_t>(standAt), SEEK_SET);
  }
  ~TempDataFile() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  TempDataFile(const TempDataFile&) = delete;
  TempDataFile& operator=(const TempDataFile&) = delete;

  int fd() const { return fd_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace mibo::test
