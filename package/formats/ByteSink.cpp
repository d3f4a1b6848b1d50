/*
 * Small writes gather in pending_ and leave in order through writeOut, which alone touches the
 * descriptor and records a failure.
 */
#include "formats/ByteSink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace mibo::formats {

FdSink::FdSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  pending_.reserve(pieceSize);
}

FdSink::~FdSink() {
  try {
    // An exception leaving the destructor would end the program.
    flush();
  } catch (const WriteError&) {
  }
}

void FdSink::write(std::string_view bytes) {
  if (!failure_.empty()) throw WriteError(failure_);
  if (pending_.size() + bytes.size() <= pieceSize) {
    pending_ += bytes;
    return;
  }
  // With 65,000 bytes pending, 1,000 more would pass 65,536: the 65,000 go out first, keeping the
  // order, and the 1,000 wait.
  flush();
  if (bytes.size() >= pieceSize) {
    writeOut(bytes);
  } else {
    pending_ += bytes;
  }
}

void FdSink::flush() {
  if (!failure_.empty()) throw WriteError(failure_);
  std::string_view bytes = pending_;
  writeOut(bytes);
  pending_.clear();
}

void FdSink::writeOut(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      const char* reason = count < 0 ? std::strerror(errno) : "nothing was written";
      failure_ = "the output " + name_ + " could not be written: " + reason;
      // From flush, bytes views pending_, so it must not be read after this.
      pending_.clear();
      throw WriteError(failure_);
    }
    // A write may take only part; the loop sends the rest.
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

}  // namespace mibo::formats
