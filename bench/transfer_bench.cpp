#include <benchmark/benchmark.h>

#include <string>

#include "entry/Transfer.h"
#include "formats/LineSource.h"

namespace {

// A CSV file of 100000 rows, quoted names, a text column left out and missing cells, turned
// into data rows as ENTRY stores them (the rows counted, not written).
void transferCsv(benchmark::State& state) {
  constexpr int rows = 100000;
  std::string text = "\"school\",\"sex\",\"books\",\"remark\"\r\n";
  for (int row = 0; row < rows; ++row) {
    text += std::to_string(row % 7 + 1) + "," + std::to_string(row % 2 + 1) + "," +
            (row % 50 == 0 ? std::string("NA") : std::to_string(row % 13)) +
            ",\"a remark, quoted\"\r\n";
  }
  mibo::entry::TransferChoice choice;
  choice.namesLine = true;
  choice.columns = {1, 2, 3};
  choice.missingMarks = {"NA", "."};
  for (auto _ : state) {
    mibo::formats::StringLineSource source(text);
    std::size_t bytes = 0;
    const auto count = mibo::entry::transferRows(
        source, choice, [&](std::string_view stored) { bytes += stored.size() + 2; });
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(count.rows);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(transferCsv)->Unit(benchmark::kMillisecond);

}  // namespace
