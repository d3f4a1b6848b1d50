#include <benchmark/benchmark.h>

#include <string>

#include "CellMeans.h"
#include "formats/ControlSection.h"
#include "formats/DataReader.h"
#include "formats/LineSource.h"

namespace {

// The cell means of a GSWZ design read from rows held in memory: the data reader and the
// cells' accumulators, one pass.
void cellMeansOfRows(benchmark::State& state) {
  mibo::formats::ControlSection section;
  section.design = "GSWZ";
  section.levels = {4, 250, 10, 10};  // 100000 rows in 400 cells
  section.variables = 1;
  std::string rows;
  for (int i = 0; i < 100000; ++i) rows += std::to_string(10 + (i * 7919) % 1000 / 10.0) + "\n";
  const mibo::formats::DataLayout layout = mibo::formats::dataLayoutOf(section);
  for (auto _ : state) {
    mibo::formats::StringLineSource source(rows, "bench");
    mibo::formats::DataReader reader(source, layout);
    benchmark::DoNotOptimize(mibo::avgchart::readCellMeans(reader, section, "bench"));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(cellMeansOfRows)->Unit(benchmark::kMillisecond);

}  // namespace
