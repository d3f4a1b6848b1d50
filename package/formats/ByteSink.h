#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace mibo::formats {

// Output that could not be written (a full disk, a closed pipe): the program can tell it.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the writers put their bytes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  // Everything written so far is delivered; throws WriteError when it cannot be.
  virtual void flush() = 0;
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text_ += bytes; }
  void flush() override {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Bytes gathered into large pieces and written to a descriptor (not closed). A failed write
// throws WriteError, and so does every write after it; nothing more reaches the descriptor.
class FdSink : public ByteSink {
 public:
  static constexpr std::size_t pieceSize = 64 * 1024;

  FdSink(int fd, std::string name);
  // Delivers what is left, as flush does, but a failure can no longer be told: call flush
  // before the end to know.
  ~FdSink() override;
  FdSink(const FdSink&) = delete;
  FdSink& operator=(const FdSink&) = delete;

  void write(std::string_view bytes) override;
  void flush() override;

 private:
  void writeOut(std::string_view bytes);

  int fd_;
  std::string name_;
  std::string pending_;
  std::string failure_;  // the message of the write that failed; empty while none has
};

}  // namespace mibo::formats
