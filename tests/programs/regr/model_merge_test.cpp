// A hierarchical regression's model merged from models of consecutive pieces of the rows
// against the model of all the rows: every figure of the descriptives and of each step
// agrees, whatever the pieces (uneven, one row, none).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RegressionModel.h"
#include "SameFigures.h"

namespace mibo {
namespace {

// A uniform value in [0, 1) from the generator's bits alone, the same on every library.
double uniform(std::mt19937_64& bits) {
  return static_cast<double>(bits() >> 11) * 0x1.0p-53;
}

// The dependent, then five predictors in three steps: two on levels far from zero, a third
// and the sum of the first two (which they explain), and a last one that barely matters.
std::vector<std::vector<double>> sampleRows(std::size_t n) {
  std::mt19937_64 bits(19700101);
  std::vector<std::vector<double>> rows;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 5000 + 100 * uniform(bits);
    const double b = 20 + uniform(bits);
    const double c = uniform(bits) - 0.5;
    const double e = uniform(bits);
    const double y = 3 + 0.01 * a + 2 * b - 4 * c + 0.05 * e + uniform(bits);
    rows.push_back({y, a, b, c, a + b, e});
  }
  return rows;
}

regr::RegressionPlan samplePlan() {
  regr::RegressionPlan plan;
  plan.columns = {1, 2, 3, 4, 5, 6};
  plan.names = {"y", "a", "b", "c", "ab", "e"};
  plan.stepEnds = {2, 4, 5};
  return plan;
}

template <typename T>
regr::RegressionModel<T> modelOf(const std::vector<std::vector<double>>& rows, std::size_t begin,
                                 std::size_t end) {
  regr::RegressionModel<T> model = regr::regressionModel<T>(samplePlan());
  for (std::size_t i = begin; i < end; ++i) {
    std::vector<T> values(rows[i].begin(), rows[i].end());
    regr::addCase(model, std::span<const T>(values));
  }
  return model;
}

struct Layout {
  const char* name;
  std::vector<std::size_t> pieces;  // sizes in order, summing to the rows
};

const std::size_t rowCount = 300;

const Layout layouts[] = {
    {"two uneven", {211, rowCount - 211}},
    {"three with one row", {1, 150, rowCount - 151}},
    {"seven with empty and one-row pieces", {40, 0, 1, 100, 58, 100, 1}},
    {"empty first", {0, rowCount}},
};

template <typename T>
void checkLayouts() {
  const auto rows = sampleRows(rowCount);
  const regr::RegressionModel<T> whole = modelOf<T>(rows, 0, rowCount);
  const regr::Descriptives<T> wholeDescriptives = regr::descriptivesOf(whole);
  const auto wholeSteps = regr::stepsOf(whole, wholeDescriptives);
  ASSERT_EQ(wholeSteps.at(1).leftOut, std::vector<std::size_t>{3});
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    regr::RegressionModel<T> merged = regr::regressionModel<T>(samplePlan());
    std::size_t begin = 0;
    for (std::size_t size : layout.pieces) {
      regr::merge(merged, modelOf<T>(rows, begin, begin + size));
      begin += size;
    }
    ASSERT_EQ(begin, rowCount);
    EXPECT_EQ(merged.count, whole.count);
    EXPECT_EQ(merged.origin, whole.origin);
    const regr::Descriptives<T> descriptives = regr::descriptivesOf(merged);
    test::SameFigures<T> same{test::piecesTolerance<T>()};
    same.descriptives(descriptives, wholeDescriptives);
    same.steps(regr::stepsOf(merged, descriptives), wholeSteps);
  }
}

TEST(RegressionModelMerge, PiecesMergedInOrderGiveTheFiguresOfAllRowsInDoublePrecision) {
  checkLayouts<double>();
}

TEST(RegressionModelMerge, PiecesMergedInOrderGiveTheFiguresOfAllRowsInSinglePrecision) {
  checkLayouts<float>();
}

}  // namespace
}  // namespace mibo
