#include <benchmark/benchmark.h>

#include <string>

#include "CrossCounts.h"
#include "ScatterData.h"
#include "formats/LineSource.h"

namespace {

// Rows of three values, as a survey's data file holds them.
std::string surveyRows(int rows) {
  std::string text;
  for (int i = 0; i < rows; ++i) {
    text += std::to_string(1 + i % 4) + " " + std::to_string(1 + (i / 4) % 3) + " " +
            std::to_string(i % 97) + ".5\r\n";
  }
  return text;
}

// A crosstabulation's count of a file's rows: the speed of the one pass; memory is the table's.
void countCrosstabulation(benchmark::State& state) {
  const std::string text = surveyRows(static_cast<int>(state.range(0)));
  mibo::conting::CrossLayout layout;
  layout.values = 3;
  layout.row = {1, 1, 4};
  layout.column = {2, 1, 3};
  for (auto _ : state) {
    mibo::formats::StringLineSource source(text);
    benchmark::DoNotOptimize(mibo::conting::countRows(source, layout));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(countCrosstabulation)->Arg(100000);

// A scattergram's first pass: ranges, co-moments.
void summarizeScattergram(benchmark::State& state) {
  const std::string text = surveyRows(static_cast<int>(state.range(0)));
  mibo::scatter::ScatterLayout layout;
  layout.values = 3;
  layout.xColumn = 1;
  layout.yColumn = 3;
  for (auto _ : state) {
    mibo::formats::StringLineSource source(text);
    benchmark::DoNotOptimize(mibo::scatter::summarize(source, layout));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(summarizeScattergram)->Arg(100000);

}  // namespace
