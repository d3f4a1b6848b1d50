#include <benchmark/benchmark.h>

#include <string>

#include "console/Console.h"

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

}  // namespace
