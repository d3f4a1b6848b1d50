#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "RegressionModel.h"
#include "RegressionRun.h"
#include "formats/ControlSection.h"
#include "formats/LineSource.h"

namespace {

// A plan of one dependent variable and 19 predictors in four steps.
mibo::regr::RegressionPlan twentyVariables() {
  mibo::regr::RegressionPlan plan;
  for (int c = 1; c <= 20; ++c) {
    plan.columns.push_back(c);
    plan.names.push_back("V" + std::to_string(c));
  }
  plan.stepEnds = {5, 10, 15, 19};
  return plan;
}

// Rows of 20 variables into the model: the cost of one row, whatever the number of rows (the
// memory is the model's: reported as a counter, in bytes).
template <typename T>
void regressionRows(benchmark::State& state) {
  mibo::regr::RegressionModel<T> model = mibo::regr::regressionModel<T>(twentyVariables());
  std::vector<T> row(20);
  std::uint64_t seed = 12345;
  for (auto _ : state) {
    for (T& v : row) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      v = static_cast<T>(static_cast<double>(seed >> 11) / 9007199254740992.0);
    }
    mibo::regr::addCase(model, std::span<const T>(row));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["model_bytes"] =
      static_cast<double>(sizeof(model) + model.factor.r.size() * sizeof(model.factor.r[0]) +
                          model.coMoments.size() * sizeof(model.coMoments[0]));
}
BENCHMARK(regressionRows<float>);
BENCHMARK(regressionRows<double>);

// The whole path of REGR8 over text rows: reading, the missing-value test, the model, the
// figures of every step.
void regressionOfText(benchmark::State& state) {
  std::string text;
  std::uint64_t seed = 99;
  for (int r = 0; r < 2000; ++r) {
    for (int c = 0; c < 20; ++c) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      text += std::to_string((seed >> 40) % 1000) + (c == 19 ? "\n" : " ");
    }
  }
  mibo::formats::StringLineSource sectionText(
      "ANALYSIS REGRESSION\nVARIABLES 20\nDEPENDENT 1\nSTEP 2 3 4 5 6\nSTEP 7 8 9 10 11\n"
      "STEP 12 13 14 15 16\nSTEP 17 18 19 20\nDATA d\n");
  const mibo::formats::ControlSection section =
      mibo::formats::readControlSection(sectionText).section;
  for (auto _ : state) {
    mibo::formats::StringLineSource rows(text);
    benchmark::DoNotOptimize(mibo::regr::regressionOf<double>(section, rows));
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(regressionOfText);

}  // namespace
