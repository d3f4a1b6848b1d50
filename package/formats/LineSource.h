#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/Problem.h"

namespace mibo::formats {

// Lines of a text, one at a time: CR LF, LF and a last line without an end each end a line,
// and a CR that ends a line is dropped. Lines longer than the limit are refused, so that
// memory stays bounded whatever the input; the line after a refused one reads normally.
class LineSource {
 public:
  static constexpr std::size_t blockSize = 64 * 1024;
  static constexpr std::size_t defaultLineLimit = 1024 * 1024;

  virtual ~LineSource() = default;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // The next line without its end; false when no line is left. The text stays valid until
  // the next call. Throws FormatError for a line over the limit or a read error (which is
  // never taken for the end: a later call tries to read again).
  bool next(std::string_view& line);
  // Passes over the next line, whatever its length; false when no line was left.
  bool skipLine();

  // The number of the line last given (or passed over); the first line of the source is
  // `linesBefore + 1`.
  long lineNumber() const { return lineNumber_; }
  // The bytes of the lines given so far, their ends included.
  std::uint64_t bytesConsumed() const { return consumed_; }
  const std::string& name() const { return name_; }

 protected:
  LineSource(std::string name, long linesBefore, std::size_t lineLimit);
  // Reads up to `size` next bytes into `into`: the count read, 0 at the end, -1 with errno
  // set on an error.
  virtual long fill(char* into, std::size_t size) = 0;

 private:
  bool readMore();
  void discardThroughLineEnd();
  [[noreturn]] void refuseLongLine();
  Problem longLineProblem() const;

  std::string name_;
  long lineNumber_;
  std::size_t lineLimit_;
  std::uint64_t consumed_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t start_ = 0;    // the first byte not yet given
  std::size_t scanned_ = 0;  // bytes from start_ known to hold no LF
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool discarding_ = false;  // the rest of a refused line is still to be passed over
};

// Lines read from a descriptor from where it stands (never from the start), in blocks.
// The descriptor is not closed.
class FdLineSource : public LineSource {
 public:
  FdLineSource(int fd, std::string name, long linesBefore = 0,
               std::size_t lineLimit = defaultLineLimit);

 protected:
  long fill(char* into, std::size_t size) override;

 private:
  int fd_;
};

// Lines of a text held in memory.
class StringLineSource : public LineSource {
 public:
  explicit StringLineSource(std::string text, std::string name = "text", long linesBefore = 0,
                            std::size_t lineLimit = defaultLineLimit);

 protected:
  long fill(char* into, std::size_t size) override;

 private:
  std::string text_;
  std::size_t position_ = 0;
};

}  // namespace mibo::formats
