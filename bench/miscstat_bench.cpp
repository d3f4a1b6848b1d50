#include <benchmark/benchmark.h>

#include <string>

#include "Report.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/ReportWriter.h"

namespace {

// Rows of four values with a common level and two decimals, as survey data come.
std::string rowsOf(int rows) {
  std::string text;
  for (int i = 0; i < rows; ++i) {
    text += std::to_string(1 + i % 2) + " " + std::to_string(1000 + i % 97) + "." +
            std::to_string(10 + i % 89) + " " + std::to_string(i % 1013) + ".5 " +
            std::to_string(i % 5) + "\n";
  }
  return text;
}

// One pass of MISCSTAT's analysis over a data file held in memory, report included.
void miscstatPass(benchmark::State& state) {
  const int rows = 100000;
  const std::string data = rowsOf(rows);
  mibo::miscstat::Request request;
  request.analysis = static_cast<mibo::miscstat::Analysis>(state.range(0));
  request.dataName = "BENCH.DAT";
  request.layout.values = 4;
  request.columns = request.analysis == mibo::miscstat::Analysis::frequencies
                        ? std::vector<int>{4}
                        : std::vector<int>{2, 3, 4};
  request.groupColumn = 1;
  request.groups[0] = {"1", 1};
  request.groups[1] = {"2", 2};
  for (auto _ : state) {
    mibo::formats::StringLineSource source(data, "BENCH.DAT");
    mibo::formats::StringSink sink;
    mibo::formats::ReportWriter report(sink);
    benchmark::DoNotOptimize(mibo::miscstat::writeReport(request, {}, source, report));
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
// 1 descriptives, 2 correlations, 3 two-group test, 4 paired test (2 with 3), 5 frequencies.
BENCHMARK(miscstatPass)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace
