#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/Channels.h"
#include "platform/SystemCalls.h"

namespace {

// A file of `lines` lines of `length` characters each, removed when the object goes.
class LinesFile {
 public:
  LinesFile(std::size_t lines, std::size_t length) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibo-bench-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    path_ = pattern;
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    const std::string line = std::string(length, 'x') + "\r\n";
    for (std::size_t i = 0; i < lines; ++i) out << line;
  }
  ~LinesFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Reads the whole file line by line; the time per byte stays flat as lines grow.
void readLines(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::size_t lines = std::max<std::size_t>(1, (16u << 20) / (length + 2));
  LinesFile file(lines, length);
  mibo::ChannelTable table;
  table.system = &mibo::realSystemCalls();
  for (auto _ : state) {
    mibo::openForReading(table, file.path(), mibo::handoff::controlChannel);
    std::size_t bytes = 0;
    while (!mibo::atEnd(table, mibo::handoff::controlChannel))
      bytes += mibo::readLine(table, mibo::handoff::controlChannel).size();
    benchmark::DoNotOptimize(bytes);
    mibo::closeChannels(table, {1});
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lines * (length + 2)));
}
BENCHMARK(readLines)->Arg(10)->Arg(80)->Arg(100000)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// Writes lines of 80 characters to a file, each written through at once.
void writeLines(benchmark::State& state) {
  LinesFile file(0, 0);
  mibo::ChannelTable table;
  table.system = &mibo::realSystemCalls();
  const std::string line(80, 'y');
  for (auto _ : state) {
    mibo::openForWriting(table, file.path(), mibo::handoff::outputChannel);
    for (int i = 0; i < 10000; ++i) mibo::writeLine(table, mibo::handoff::outputChannel, line);
    mibo::closeChannels(table, {3});
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(writeLines)->Unit(benchmark::kMillisecond);

}  // namespace
