// Every figure of the report against R's lm and anova on the same files (tests/reference/regr):
// three steps, missing values, a variable that the earlier ones determine, a step that brings
// nothing new. Figures are compared as the report prints them.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ReferenceFixture.h"
#include "RunControlFile.h"
#include "stats/NumberFormat.h"
#include "stats/Precision.h"

namespace mibo {
namespace {

// Compares the figures of one run with the reference figures, one key at a time. Each method adds
// one to the tally, which checkCase holds against the number of reference keys at the end, so a
// new check method must count itself too.
template <typename T>
struct Checker {
  // Held by reference: the reference figures must outlive the checker.
  const test::ReferenceFigures& expected;
  double tolerance;  // relative, for a figure as printed
  // Calls are counted, not distinct keys, so asking for one key twice would upset the final tally.
  int checked = 0;

  // A reference key without a value demands that the program's figure is undefined as well. A
  // failed ASSERT leaves only this method, so the remaining figures are still compared.
  void figure(const std::string& key, const stats::Figure<T>& f) {
    ++checked;
    const std::optional<double>& want = test::referenceFigure(expected, key);
    if (!want) {
      EXPECT_FALSE(f.defined()) << key;
      return;
    }
    ASSERT_TRUE(f.defined()) << key;
    // Goes through the printed text and back, so digits that the report drops cannot decide the
    // result.
    const double got = std::stod(stats::formatSignificant(f.value, stats::reportDigits<T>(), 30));
    // The tolerance is relative above 1 and absolute below it: with 1e-9, a reference of 5000
    // allows 5e-6, while 0.02 allows 1e-9, which keeps figures near zero from needing an
    // impossible match.
    EXPECT_NEAR(got, *want, tolerance * std::max(1.0, std::abs(*want))) << key;
  }
  // The cast is needed because braces refuse to narrow a double to a float.
  void value(const std::string& key, double v) { figure(key, stats::Figure<T>{static_cast<T>(v)}); }
  void count(const std::string& key, std::int64_t n) {
    ++checked;
    const std::optional<double>& want = test::referenceFigure(expected, key);
    ASSERT_TRUE(want) << key;
    EXPECT_EQ(static_cast<double>(n), *want) << key;
  }
  // p as printed: four decimals, or "<.0001".
  void p(const std::string& key, const stats::Figure<double>& f) {
    ++checked;
    const std::optional<double>& want = test::referenceFigure(expected, key);
    const std::string text = stats::formatP(f, 9);
    if (!want) {
      // Equal positions mean that only padding blanks stand before the word.
      EXPECT_EQ(text.find_first_not_of(' '), text.find("undefined")) << key;
      return;
    }
    // Chosen by the reference, not by the text: std::stod would throw on "<.0001".
    if (*want < 0.0001) {
      EXPECT_NE(text.find("<.0001"), std::string::npos) << key << " " << text;
    } else {
      // Half a unit of the fourth decimal, plus a little for binary rounding: 0.03126 printed as
      // 0.0313 is off by 0.00004 and passes.
      EXPECT_NEAR(std::stod(text), *want, 0.00005 + 1e-12) << key << " " << text;
    }
  }
};

template <typename T>
void checkCase(const std::string& name, double tolerance) {
  const std::string folder = std::string(MIBO_REFERENCE_DIR) + "/regr/";
  const test::ReferenceFigures expected = test::readReferenceFigures(folder + name + ".expected");
  const regr::RegressionResult<T> result = test::regressionOfControlFile<T>(folder + name + ".ctl");
  Checker<T> check{expected, tolerance};
  const regr::RegressionPlan& plan = result.plan;
  check.count("rows.read", result.rowsRead);
  check.count("rows.used", result.descriptives.rows);
  check.count("rows.missing", result.rowsMissing);
  const std::size_t v = plan.columns.size();
  for (std::size_t a = 0; a < v; ++a) {
    check.value("mean." + plan.names[a], result.descriptives.means[a]);
    check.figure("sd." + plan.names[a], result.descriptives.sds[a]);
    // The correlations are a v by v matrix stored row by row, and both triangles and the diagonal
    // are checked. With v = 3, the pair a = 1, b = 2 is element 5.
    for (std::size_t b = 0; b < v; ++b)
      check.figure("cor." + plan.names[a] + "." + plan.names[b],
                   result.descriptives.correlations[a * v + b]);
  }
  for (std::size_t s = 0; s < result.steps.size(); ++s) {
    const regr::StepFigures<T>& step = result.steps[s];
    const std::string p = "step" + std::to_string(s + 1) + ".";
    check.count(p + "entered.count", static_cast<std::int64_t>(step.entered.size()));
    check.count(p + "leftout.count", static_cast<std::int64_t>(step.leftOut.size()));
    // Predictors are numbered without the dependent, which stands first in the names, so predictor
    // 0 is names[1].
    for (std::size_t k : step.leftOut) check.count(p + "leftout." + plan.names[k + 1], 1);
    check.figure(p + "r", step.r);
    check.figure(p + "r2", step.rSquared);
    check.figure(p + "adjr2", step.adjustedRSquared);
    check.figure(p + "se_estimate", step.seEstimate);
    check.value(p + "r2change", step.rSquaredChange);
    check.figure(p + "fchange", step.fChange);
    check.count(p + "fchange.df1", step.df1);
    check.count(p + "fchange.df2", step.df2);
    check.p(p + "fchange.p", step.pChange);
    check.value(p + "anova.regression.ss", step.regressionSs);
    check.count(p + "anova.regression.df", step.regressionDf);
    check.figure(p + "anova.regression.ms", step.regressionMs);
    check.figure(p + "anova.regression.f", step.f);
    check.p(p + "anova.regression.p", step.p);
    check.value(p + "anova.residual.ss", step.residualSs);
    check.count(p + "anova.residual.df", step.residualDf);
    check.figure(p + "anova.residual.ms", step.residualMs);
    check.value(p + "anova.total.ss", step.totalSs);
    check.count(p + "anova.total.df", step.totalDf);
    for (const regr::Coefficient<T>& c : step.coefficients) {
      const std::string q =
          p + "coef." + (c.constant ? std::string("constant") : plan.names[c.predictor + 1]) + ".";
      check.value(q + "b", c.b);
      check.figure(q + "se", c.se);
      // The constant has no beta to compare; the count of keys below passes over that entry for
      // the same reason.
      if (!c.constant) check.figure(q + "beta", c.beta);
      check.figure(q + "t", c.t);
      check.p(q + "p", c.p);
    }
    // A variable left out has no coefficient in the fixture either.
    for (std::size_t k : step.leftOut) {
      // Looked up directly and therefore not tallied, which agrees with the loop below skipping
      // coefficient keys that hold no value.
      EXPECT_FALSE(test::referenceFigure(expected, p + "coef." + plan.names[k + 1] + ".b"))
          << p << plan.names[k + 1];
    }
  }
  // Every figure of the fixture was looked at, so that none is missed.
  EXPECT_GE(check.checked + 0, 1);
  std::size_t keys = 0;
  for (const auto& entry : expected) {
    const std::string& key = entry.first;
    if (key.find(".beta") != std::string::npos && key.find("constant") != std::string::npos)
      continue;
    if (key.find("coef.") != std::string::npos && !entry.second) continue;
    ++keys;
  }
  // A reference figure that nothing above asks for makes the keys outnumber the checks, so a new
  // entry in the fixture needs a check here.
  EXPECT_EQ(static_cast<std::size_t>(check.checked), keys) << name;
}

TEST(RegressionReference, Regr8MatchesRToTheDigitsItPrints) {
  checkCase<double>("hier3", 1e-9);
  checkCase<double>("emptystep", 1e-9);
}

// A float carries only about seven significant digits and its rounding adds up over the rows,
// hence a tolerance far wider than the one for doubles.
TEST(RegressionReference, Regr4MatchesRInSinglePrecision) {
  checkCase<float>("hier3", 2e-5);
  checkCase<float>("emptystep", 2e-5);
}

}  // namespace
}  // namespace mibo
