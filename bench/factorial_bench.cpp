#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <variant>

#include "stats/FactorialAnalysis.h"

namespace {

// Rows through the one pass of the analysis of variance: a mixed design of 4 groups of
// `subjects` subjects by 3 x 4 occasions with one covariate, values from a fixed recurrence.
void factorialRows(benchmark::State& state) {
  const int subjects = static_cast<int>(state.range(0));
  const mibo::stats::FactorialRequest request{
      .letters = "GSWZ", .levels = {4, subjects, 3, 4}, .covariates = 1};
  const auto design = std::get<mibo::stats::FactorialDesign>(mibo::stats::checkDesign(request));
  for (auto _ : state) {
    auto analysis = mibo::stats::startAnalysis(design);
    std::uint32_t seed = 12345;
    std::array<double, 2> row{};
    for (long long r = 0; r < design.rows; ++r) {
      seed = seed * 1664525u + 1013904223u;
      row[1] = static_cast<double>(seed >> 16) / 65536.0;
      row[0] = 50 + 0.5 * row[1] + static_cast<double>(seed % 1000) / 100.0 +
               static_cast<double>(r % 12);
      benchmark::DoNotOptimize(mibo::stats::addRow(analysis, row));
    }
    benchmark::DoNotOptimize(mibo::stats::finishAnalysis(analysis));
  }
  state.SetItemsProcessed(state.iterations() * 4 * subjects * 12);
}
BENCHMARK(factorialRows)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same pass over a one-factor design, where every row is a subject of its own.
void oneFactorRows(benchmark::State& state) {
  const int replicates = static_cast<int>(state.range(0));
  const mibo::stats::FactorialRequest request{.letters = "GS", .levels = {9, replicates}};
  const auto design = std::get<mibo::stats::FactorialDesign>(mibo::stats::checkDesign(request));
  for (auto _ : state) {
    auto analysis = mibo::stats::startAnalysis(design);
    std::array<double, 1> row{};
    for (long long r = 0; r < design.rows; ++r) {
      row[0] = 1e12 + static_cast<double>(r % 7) / 10.0;
      benchmark::DoNotOptimize(mibo::stats::addRow(analysis, row));
    }
    benchmark::DoNotOptimize(mibo::stats::finishAnalysis(analysis));
  }
  state.SetItemsProcessed(state.iterations() * 9 * replicates);
}
BENCHMARK(oneFactorRows)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
