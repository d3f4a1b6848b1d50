#include <benchmark/benchmark.h>

#include <string>

#include "console/Console.h"
#include "terminal/AnsiWriter.h"

namespace {

// Lines printed at the bottom of the screen, each one scrolling rows 1-24, as output review
// does when it shows a long output.
void printScrollingLines(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::string line(length, 'x');
  mibo::Console console;
  mibo::moveCursor(console, 24, 1);
  for (auto _ : state) mibo::printLine(console, line);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}
BENCHMARK(printScrollingLines)->Arg(1)->Arg(80)->Arg(4000);

// Text of UTF-8 characters and bytes that are not UTF-8, shown through code page 437.
void printMixedText(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "a\xc3\xa9\xe2\x82\xac\xff\x01\t";
  mibo::Console console;
  for (auto _ : state) {
    mibo::moveCursor(console, 1, 1);
    mibo::printText(console, text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(printMixedText);

class DiscardingSink : public mibo::ByteSink {
 public:
  std::size_t bytes = 0;
  void write(std::string_view more) override { bytes += more.size(); }
};

// Output paged through the terminal writer as review shows it: 22 lines scrolling in at the
// bottom, then the pause prompt on row 24, its key read and its erasure. Argument 0: lines of
// a table (numbers between runs of blanks, 99 characters, so each takes two rows); 1: lines
// of 78 letters, as a help file without page marks has.
void pageThroughWriter(benchmark::State& state) {
  const std::string table =
      "   Source        12.345    1   12.345    6.789   0.0123  " + std::string(43, 'x');
  const std::string letters(78, 'h');
  const std::string& line = state.range(0) == 0 ? table : letters;
  DiscardingSink sink;
  mibo::AnsiWriter writer(sink, mibo::screenRows, mibo::screenColumns);
  mibo::Console console;
  console.display = &writer;
  writer.take();
  mibo::setColours(console, 15, 1, 1);
  mibo::clearScreen(console);
  std::int64_t lines = 0;
  for (auto _ : state) {
    for (int i = 0; i < 22; ++i) mibo::printLine(console, line);
    mibo::moveCursor(console, 24, 1);
    mibo::printText(console, "Press '^' (Shift 6) to stop, any other key to continue");
    writer.flush(console.screen);
    mibo::erasePausePrompt(console);
    lines += 22;
  }
  state.SetBytesProcessed(lines * static_cast<std::int64_t>(line.size() + 1));
  state.counters["bytes_per_character"] =
      static_cast<double>(sink.bytes) /
      static_cast<double>(lines * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(pageThroughWriter)->Arg(0)->Arg(1);

}  // namespace
