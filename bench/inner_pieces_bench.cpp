#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "base/Failure.h"
#include "console/Console.h"
#include "console/Replies.h"
#include "shell/HeaderText.h"
#include "terminal/AnsiWriter.h"

namespace {

// The header text decoded from its stored items, as every start-up does.
void decodeHeaderText(benchmark::State& state) {
  const auto items = mibo::storedHeaderItems();
  for (auto _ : state) benchmark::DoNotOptimize(mibo::decodeHeaderItems(items));
}
BENCHMARK(decodeHeaderText);

// Replies of every form a numeric question meets, one after another.
void numericReplies(benchmark::State& state) {
  static constexpr std::array<std::string_view, 8> replies{"",    "1",   "  25", "-4",
                                                           "2.6", "1.5", "abc",  "40000"};
  for (auto _ : state) {
    for (std::string_view reply : replies) {
      try {
        benchmark::DoNotOptimize(mibo::numericReply(reply));
      } catch (const mibo::Failure&) {
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(replies.size()));
}
BENCHMARK(numericReplies);

class CountingSink : public mibo::ByteSink {
 public:
  std::size_t bytes = 0;
  void write(std::string_view more) override { bytes += more.size(); }
};

// A menu-like screen drawn through the terminal writer: a cleared screen, twenty indented
// lines, written out; the bytes per screen are reported.
void drawScreenThroughWriter(benchmark::State& state) {
  CountingSink sink;
  mibo::AnsiWriter writer(sink, mibo::screenRows, mibo::screenColumns);
  mibo::Console console;
  console.display = &writer;
  writer.take();
  std::array<std::string, 20> lines;
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i] = "     " + std::to_string(i + 1) + ".  Menu entry of the screen number " +
               std::to_string(i + 1);
  for (auto _ : state) {
    mibo::clearScreen(console);
    for (const std::string& line : lines) mibo::printLine(console, line);
    writer.flush(console.screen);
  }
  state.counters["bytes/screen"] =
      benchmark::Counter(static_cast<double>(sink.bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(drawScreenThroughWriter);

// Lines of 80 characters printed at the bottom through the writer: each scrolls rows 1-24.
void scrollThroughWriter(benchmark::State& state) {
  CountingSink sink;
  mibo::AnsiWriter writer(sink, mibo::screenRows, mibo::screenColumns);
  mibo::Console console;
  console.display = &writer;
  writer.take();
  mibo::moveCursor(console, 24, 1);
  const std::string line(80, 'x');
  for (auto _ : state) {
    mibo::printLine(console, line);
    writer.flush(console.screen);
  }
  state.counters["bytes/line"] =
      benchmark::Counter(static_cast<double>(sink.bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(scrollThroughWriter);

}  // namespace
