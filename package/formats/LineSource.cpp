/*
 * Cuts a stream of bytes into lines inside one growing buffer, which the subclasses fill from a
 * descriptor or a string. A line is looked for between start_ and end_, and more input is read
 * only when no LF is found there. start_ moves past a line as soon as it is given, but its bytes
 * stay in place until a later read, so the view handed out lasts only until the next call. A line
 * over the limit is counted before the exception leaves, so a caller may catch it and go on.
 */
#include "formats/LineSource.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "formats/Problem.h"

namespace mibo::formats {

LineSource::LineSource(std::string name, long linesBefore, std::size_t lineLimit)
    : name_(std::move(name)),
      lineNumber_(linesBefore),
      lineLimit_(std::max<std::size_t>(lineLimit, 1)) {}

bool LineSource::next(std::string_view& line) {
  if (discarding_) discardThroughLineEnd();
  for (;;) {
    const char* data = buffer_.get();
    // scanned_ counts from start_, so bytes already searched are not searched again, even after
    // readMore has moved them to the front.
    const void* found = scanned_ < end_ - start_
                            ? std::memchr(data + start_ + scanned_, '\n', end_ - start_ - scanned_)
                            : nullptr;
    std::size_t length;
    std::size_t ending;
    if (found != nullptr) {
      length = static_cast<const char*>(found) - (data + start_);
      ending = 1;
    } else {
      scanned_ = end_ - start_;
      // A CR may still end the line, so one byte over the limit is not yet too long.
      if (scanned_ > lineLimit_ + 1) refuseLongLine();
      if (!atEnd_ && readMore()) continue;
      data = buffer_.get();  // the reading may have moved what is kept
      // Nothing after the last LF is no line: "a\n" gives one line, "a\n\n" gives two.
      if (scanned_ == 0) return false;
      length = scanned_;
      ending = 0;
    }
    std::size_t kept = length;
    if (kept > 0 && data[start_ + kept - 1] == '\r') --kept;
    // The end of this line is already known, so the line is stepped over here and discarding_ is
    // not needed.
    if (kept > lineLimit_) {
      start_ += length + ending;
      scanned_ = 0;
      consumed_ += length + ending;
      ++lineNumber_;
      throw FormatError(longLineProblem());
    }
    line = std::string_view(data + start_, kept);
    start_ += length + ending;
    scanned_ = 0;
    consumed_ += length + ending;
    ++lineNumber_;
    return true;
  }
}

bool LineSource::skipLine() {
  if (discarding_) discardThroughLineEnd();
  if (start_ == end_ && (atEnd_ || !readMore())) return false;
  ++lineNumber_;
  discardThroughLineEnd();
  return true;
}

Problem LineSource::longLineProblem() const {
  return {name_, lineNumber_, 0,
          "the line is longer than " + std::to_string(lineLimit_) + " characters"};
}

// The LF of this line has not been read yet. What is held is dropped at once, and discarding_
// makes the next call pass over the rest first.
void LineSource::refuseLongLine() {
  ++lineNumber_;
  consumed_ += end_ - start_;
  start_ = end_ = scanned_ = 0;
  discarding_ = true;
  throw FormatError(longLineProblem());
}

void LineSource::discardThroughLineEnd() {
  // Stays set if readMore throws, so a later call goes on within the same line instead of giving
  // its tail as a new one.
  discarding_ = true;
  for (;;) {
    const char* data = buffer_.get();
    const void* found = start_ < end_ ? std::memchr(data + start_, '\n', end_ - start_) : nullptr;
    if (found != nullptr) {
      std::size_t through = static_cast<const char*>(found) - data + 1;
      consumed_ += through - start_;
      start_ = through;
      break;
    }
    consumed_ += end_ - start_;
    start_ = end_ = 0;
    if (atEnd_ || !readMore()) break;
  }
  scanned_ = 0;
  discarding_ = false;
}

// Appends the next block behind what is kept; false at the end of the input.
bool LineSource::readMore() {
  if (start_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  // With 1 byte kept in a buffer of 65536, 65535 are free, less than a block, so it doubles to
  // 131072.
  if (capacity_ - end_ < blockSize) {
    std::size_t wanted = std::max(capacity_ * 2, end_ + blockSize);
    auto larger = std::make_unique<char[]>(wanted);
    if (end_ > 0) std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ = wanted;
  }
  long count = fill(buffer_.get() + end_, capacity_ - end_);
  if (count < 0) {
    int error = errno;
    throw FormatError({name_, lineNumber_ + 1, 0,
                       std::string("the file could not be read: ") + std::strerror(error)});
  }
  if (count == 0) {
    atEnd_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(count);
  return true;
}

FdLineSource::FdLineSource(int fd, std::string name, long linesBefore, std::size_t lineLimit)
    : LineSource(std::move(name), linesBefore, lineLimit), fd_(fd) {}

long FdLineSource::fill(char* into, std::size_t size) {
  for (;;) {
    ssize_t count = ::read(fd_, into, std::min(size, blockSize));
    if (count >= 0 || errno != EINTR) return static_cast<long>(count);
  }
}

StringLineSource::StringLineSource(std::string text, std::string name, long linesBefore,
                                   std::size_t lineLimit)
    : LineSource(std::move(name), linesBefore, lineLimit), text_(std::move(text)) {}

long StringLineSource::fill(char* into, std::size_t size) {
  std::size_t count = std::min(size, text_.size() - position_);
  std::memcpy(into, text_.data() + position_, count);
  position_ += count;
  return static_cast<long>(count);
}

}  // namespace mibo::formats
