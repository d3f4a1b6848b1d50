#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "RegressionRun.h"

namespace mibo::test {

// Two regressions of the same rows figure by figure: counts, the steps' plans and the reasons
// for an undefined figure exactly, values to a relative tolerance; the largest relative
// difference seen is kept for the digits table.
template <typename T>
struct SameFigures {
  double tolerance;
  double largest = 0;
  double largestP = 0;  // of the p values, not scaled

  void value(const std::string& what, double a, double b) {
    const double scale = std::max(std::abs(a), std::abs(b));
    const double difference = scale > 0 ? std::abs(a - b) / scale : 0;
    largest = std::max(largest, difference);
    EXPECT_LE(difference, tolerance) << what << ": " << a << " and " << b;
  }
  template <typename U>
  void figure(const std::string& what, const stats::Figure<U>& a, const stats::Figure<U>& b) {
    EXPECT_EQ(a.why, b.why) << what;
    if (a.defined() && b.defined()) value(what, a.value, b.value);
  }
  // A p is printed with four decimals: it is compared without scaling, so that a tail far
  // below what is printed may differ in its own digits.
  void p(const std::string& what, const stats::Figure<double>& a, const stats::Figure<double>& b) {
    EXPECT_EQ(a.why, b.why) << what;
    if (!a.defined() || !b.defined()) return;
    largestP = std::max(largestP, std::abs(a.value - b.value));
    EXPECT_LE(std::abs(a.value - b.value), tolerance)
        << what << ": " << a.value << " and " << b.value;
  }
  void count(const std::string& what, std::int64_t a, std::int64_t b) { EXPECT_EQ(a, b) << what; }

  void descriptives(const regr::Descriptives<T>& a, const regr::Descriptives<T>& b) {
    count("rows used", a.rows, b.rows);
    ASSERT_EQ(a.means.size(), b.means.size());
    const std::size_t v = a.means.size();
    for (std::size_t k = 0; k < v; ++k) {
      value("mean " + std::to_string(k), a.means[k], b.means[k]);
      figure("sd " + std::to_string(k), a.sds[k], b.sds[k]);
    }
    for (std::size_t k = 0; k < v * v; ++k)
      figure("r " + std::to_string(k / v) + "," + std::to_string(k % v), a.correlations[k],
             b.correlations[k]);
  }

  void step(const std::string& s, const regr::StepFigures<T>& a, const regr::StepFigures<T>& b) {
    EXPECT_EQ(a.entered, b.entered) << s;
    EXPECT_EQ(a.leftOut, b.leftOut) << s;
    figure(s + "R", a.r, b.r);
    figure(s + "R squared", a.rSquared, b.rSquared);
    figure(s + "adjusted R squared", a.adjustedRSquared, b.adjustedRSquared);
    figure(s + "SE of the estimate", a.seEstimate, b.seEstimate);
    value(s + "R squared change", a.rSquaredChange, b.rSquaredChange);
    figure(s + "F change", a.fChange, b.fChange);
    count(s + "df1", a.df1, b.df1);
    count(s + "df2", a.df2, b.df2);
    p(s + "p change", a.pChange, b.pChange);
    value(s + "regression SS", a.regressionSs, b.regressionSs);
    value(s + "residual SS", a.residualSs, b.residualSs);
    value(s + "total SS", a.totalSs, b.totalSs);
    count(s + "regression df", a.regressionDf, b.regressionDf);
    count(s + "residual df", a.residualDf, b.residualDf);
    count(s + "total df", a.totalDf, b.totalDf);
    figure(s + "regression MS", a.regressionMs, b.regressionMs);
    figure(s + "residual MS", a.residualMs, b.residualMs);
    figure(s + "F", a.f, b.f);
    p(s + "p", a.p, b.p);
    ASSERT_EQ(a.coefficients.size(), b.coefficients.size()) << s;
    for (std::size_t k = 0; k < a.coefficients.size(); ++k) {
      const regr::Coefficient<T>& x = a.coefficients[k];
      const regr::Coefficient<T>& y = b.coefficients[k];
      const std::string c =
          s + (x.constant ? "constant " : "b" + std::to_string(x.predictor) + " ");
      EXPECT_EQ(x.constant, y.constant) << c;
      EXPECT_EQ(x.predictor, y.predictor) << c;
      value(c + "b", x.b, y.b);
      figure(c + "se", x.se, y.se);
      figure(c + "beta", x.beta, y.beta);
      figure(c + "t", x.t, y.t);
      p(c + "p", x.p, y.p);
    }
  }

  void steps(const std::vector<regr::StepFigures<T>>& a,
             const std::vector<regr::StepFigures<T>>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t s = 0; s < a.size(); ++s)
      step("step " + std::to_string(s + 1) + " ", a[s], b[s]);
  }

  void result(const regr::RegressionResult<T>& a, const regr::RegressionResult<T>& b) {
    count("rows read", a.rowsRead, b.rowsRead);
    count("rows missing", a.rowsMissing, b.rowsMissing);
    EXPECT_EQ(a.plan.columns, b.plan.columns);
    EXPECT_EQ(a.plan.stepEnds, b.plan.stepEnds);
    descriptives(a.descriptives, b.descriptives);
    steps(a.steps, b.steps);
  }
};

// Relative agreement of one regression taken whole and in pieces: a thousand units of the
// last digit in double precision (1e-12 relative), a few units in single precision, where the
// wider accumulation leaves little more than the final rounding.
template <typename T>
constexpr double piecesTolerance() {
  return sizeof(T) <= sizeof(float) ? 1e-6 : 1e-12;
}

}  // namespace mibo::test
