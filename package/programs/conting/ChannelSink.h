#pragma once

#include <string>
#include <string_view>

#include "formats/ByteSink.h"
#include "kit/Session.h"

namespace mibo::conting {

// The report's bytes into the run's output, a line at a time, wherever it goes (a file, the
// printer, the console). A write that fails throws the console library's Failure.
class ChannelSink : public formats::ByteSink {
 public:
  explicit ChannelSink(kit::Session& session) : session_(session) {}
  void write(std::string_view bytes) override;
  void flush() override;

 private:
  kit::Session& session_;
  std::string line_;
};

}  // namespace mibo::conting
