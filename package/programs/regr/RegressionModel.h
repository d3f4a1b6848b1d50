#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "RegressionPlan.h"
#include "stats/Distributions.h"
#include "stats/Figure.h"
#include "stats/LeastSquares.h"
#include "stats/Precision.h"

namespace mibo::regr {

// Everything a hierarchical regression keeps while it reads its rows: one decomposition fed
// with every predictor in step order (its leading columns are the model of each step), and the
// co-moments of the variables used, updated about their running means (the first row a
// provisional origin). Memory is the model's: nothing of a row stays.
template <typename T>
struct RegressionModel {
  using Acc = stats::AccumulationOf<T>;
  RegressionPlan plan;
  stats::LeastSquares<T> factor;
  std::int64_t count = 0;
  std::vector<T> origin;        // the first row
  std::vector<Acc> means;       // about the origin
  std::vector<Acc> coMoments;   // v x v, the upper triangle and the diagonal used
  std::vector<Acc> deviations;  // room for one row's deviations from the old means
  std::vector<T> predictors;    // room for one row's predictors
};

template <typename T>
RegressionModel<T> regressionModel(RegressionPlan plan) {
  RegressionModel<T> model;
  const std::size_t v = plan.columns.size();
  model.factor = stats::leastSquares<T>(
      v - 1, plan.constant ? stats::Constant::included : stats::Constant::omitted);
  model.origin.assign(v, T(0));
  model.means.assign(v, 0);
  model.coMoments.assign(v * v, 0);
  model.deviations.assign(v, 0);
  model.predictors.assign(v - 1, T(0));
  model.plan = std::move(plan);
  return model;
}

// One row: the values of the variables used, in the plan's order (the dependent first), all
// valid and finite.
template <typename T>
void addCase(RegressionModel<T>& model, std::span<const T> values) {
  using Acc = stats::AccumulationOf<T>;
  const std::size_t v = values.size();
  if (model.count == 0) std::copy(values.begin(), values.end(), model.origin.begin());
  const Acc n = static_cast<Acc>(++model.count);
  for (std::size_t a = 0; a < v; ++a) {
    const Acc shifted = static_cast<Acc>(values[a]) - static_cast<Acc>(model.origin[a]);
    model.deviations[a] = shifted - model.means[a];
    model.means[a] += model.deviations[a] / n;
  }
  // The deviation from the old mean times the one from the new mean: Welford's update.
  for (std::size_t b = 0; b < v; ++b) {
    const Acc after =
        static_cast<Acc>(values[b]) - static_cast<Acc>(model.origin[b]) - model.means[b];
    for (std::size_t a = 0; a <= b; ++a) model.coMoments[a * v + b] += model.deviations[a] * after;
  }
  for (std::size_t k = 1; k < v; ++k) model.predictors[k - 1] = values[k];
  // Finite values are always taken.
  [[maybe_unused]] const bool taken =
      stats::addRow(model.factor, std::span<const T>(model.predictors), values[0]);
}

// Takes into `model` every row `piece` has taken, as if they had followed its own: the
// factors merged by rotation, the co-moments by the pairwise update (the difference of the
// means weighted n1 n2 / n), the counts added. Both follow the same plan.
template <typename T>
void merge(RegressionModel<T>& model, const RegressionModel<T>& piece) {
  using Acc = stats::AccumulationOf<T>;
  if (piece.count == 0) return;
  [[maybe_unused]] const bool same = stats::merge(model.factor, piece.factor);
  const std::size_t v = model.means.size();
  if (model.count == 0) {
    model.count = piece.count;
    model.origin = piece.origin;
    model.means = piece.means;
    model.coMoments = piece.coMoments;
    return;
  }
  const Acc before = static_cast<Acc>(model.count);
  const Acc added = static_cast<Acc>(piece.count);
  const Acc share = added / (before + added);
  const Acc weight = before * share;
  std::vector<Acc>& delta = model.deviations;
  for (std::size_t a = 0; a < v; ++a) {
    delta[a] =
        (static_cast<Acc>(piece.origin[a]) - static_cast<Acc>(model.origin[a]) + piece.means[a]) -
        model.means[a];
    model.means[a] += delta[a] * share;
  }
  for (std::size_t b = 0; b < v; ++b)
    for (std::size_t a = 0; a <= b; ++a)
      model.coMoments[a * v + b] += piece.coMoments[a * v + b] + delta[a] * delta[b] * weight;
  model.count += piece.count;
}

template <typename T>
struct Descriptives {
  std::int64_t rows = 0;
  std::vector<T> means;                        // per variable used
  std::vector<stats::Figure<T>> sds;           // n - 1
  std::vector<stats::Figure<T>> correlations;  // v x v, row-major
};

template <typename T>
Descriptives<T> descriptivesOf(const RegressionModel<T>& model) {
  using Acc = stats::AccumulationOf<T>;
  using std::sqrt;
  const std::size_t v = model.plan.columns.size();
  Descriptives<T> out;
  out.rows = model.count;
  out.means.assign(v, T(0));
  out.sds.assign(v, stats::undefinedFigure<T>(stats::Why::tooFewValues));
  out.correlations.assign(v * v, stats::undefinedFigure<T>(stats::Why::tooFewValues));
  if (model.count == 0) return out;
  const auto ss = [&](std::size_t a) { return model.coMoments[a * v + a]; };
  for (std::size_t a = 0; a < v; ++a) {
    out.means[a] = static_cast<T>(static_cast<Acc>(model.origin[a]) + model.means[a]);
    if (model.count < 2) continue;
    out.sds[a] = stats::finiteFigure<T>(sqrt(ss(a) / static_cast<Acc>(model.count - 1)));
    for (std::size_t b = a; b < v; ++b) {
      stats::Figure<T> r = stats::undefinedFigure<T>(stats::Why::noVariation);
      if (ss(a) > 0 && ss(b) > 0) {
        const Acc value =
            a == b ? Acc(1) : model.coMoments[a * v + b] / (sqrt(ss(a)) * sqrt(ss(b)));
        r = stats::finiteFigure<T>(std::clamp(value, Acc(-1), Acc(1)));
      }
      out.correlations[a * v + b] = r;
      out.correlations[b * v + a] = r;
    }
  }
  return out;
}

template <typename T>
struct Coefficient {
  bool constant = false;
  std::size_t predictor = 0;  // index among the predictors (not for the constant)
  T b = 0;
  stats::Figure<T> se;
  stats::Figure<T> beta;  // undefined for the constant
  stats::Figure<T> t;
  stats::Figure<double> p;
};

// The figures of one step: the model of every predictor entered up to it.
template <typename T>
struct StepFigures {
  std::vector<std::size_t> entered;  // predictors of this step in the model
  std::vector<std::size_t> leftOut;  // predictors of this step explained by those before them
  stats::Figure<T> r;
  stats::Figure<T> rSquared;
  stats::Figure<T> adjustedRSquared;
  stats::Figure<T> seEstimate;
  T rSquaredChange = 0;
  stats::Figure<T> fChange;
  std::int64_t df1 = 0;
  std::int64_t df2 = 0;
  stats::Figure<double> pChange;
  T regressionSs = 0;
  T residualSs = 0;
  T totalSs = 0;
  std::int64_t regressionDf = 0;
  std::int64_t residualDf = 0;
  std::int64_t totalDf = 0;
  stats::Figure<T> regressionMs;
  stats::Figure<T> residualMs;
  stats::Figure<T> f;
  stats::Figure<double> p;
  std::vector<Coefficient<T>> coefficients;  // the predictors in the model, then the constant
};

// The factor of the model of the first `predictors` predictors: the leading block of the
// triangle, with what the later columns explain handed back to the residual.
template <typename T, typename Acc>
stats::LeastSquares<T, Acc> leadingBlock(const stats::LeastSquares<T, Acc>& f,
                                         std::size_t predictors) {
  const std::size_t first = f.constant ? 1 : 0;
  const std::size_t q = predictors + first;
  stats::LeastSquares<T, Acc> g = stats::leastSquares<T, Acc>(
      predictors, f.constant ? stats::Constant::included : stats::Constant::omitted);
  g.rows = f.rows;
  for (std::size_t i = 0; i < q; ++i) {
    g.d[i] = f.d[i];
    g.theta[i] = f.theta[i];
    for (std::size_t k = 0; k < q; ++k) g.r[i * q + k] = f.r[i * f.columns + k];
  }
  g.residualSs = f.residualSs;
  for (std::size_t j = q; j < f.columns; ++j) g.residualSs += f.d[j] * f.theta[j] * f.theta[j];
  return g;
}

namespace detail {

template <typename T>
stats::Figure<T> ratio(double numerator, double denominator) {
  if (!(denominator > 0)) return stats::undefinedFigure<T>(stats::Why::noVariation);
  return stats::finiteFigure<T>(numerator / denominator);
}

}  // namespace detail

template <typename T>
std::vector<StepFigures<T>> stepsOf(const RegressionModel<T>& model,
                                    const Descriptives<T>& descriptives) {
  using stats::Figure;
  using stats::Why;
  const RegressionPlan& plan = model.plan;
  const std::size_t first = plan.constant ? 1 : 0;
  std::vector<StepFigures<T>> steps;
  for (std::size_t s = 0; s < plan.stepEnds.size(); ++s) {
    const std::size_t begin = stepBegin(plan, s);
    const std::size_t end = plan.stepEnds[s];
    const stats::LeastSquaresFit<T> fit = stats::fit(leadingBlock(model.factor, end));
    StepFigures<T> step;
    double changeSs = 0;
    for (std::size_t k = begin; k < end; ++k) {
      const stats::Term<T>& term = fit.terms[k + first];
      (term.aliased ? step.leftOut : step.entered).push_back(k);
      changeSs += static_cast<double>(term.sequentialSs);
    }
    const double regression = fit.regressionSs;
    const double residual = fit.residualSs;
    const double total = regression + residual;
    step.regressionSs = fit.regressionSs;
    step.residualSs = fit.residualSs;
    step.totalSs = static_cast<T>(total);
    step.regressionDf = static_cast<std::int64_t>(fit.rank) - static_cast<std::int64_t>(first);
    step.residualDf = fit.residualDf;
    step.totalDf = fit.rows - static_cast<std::int64_t>(first);
    step.rSquared = fit.rSquared;
    const double rSquared = fit.rSquared.defined() ? fit.rSquared.value : 0;
    step.r = fit.rSquared.defined() ? stats::finiteFigure<T>(std::sqrt(rSquared)) : fit.rSquared;
    step.seEstimate = fit.residualSd;
    step.adjustedRSquared =
        step.residualDf > 0 && fit.rSquared.defined()
            ? stats::finiteFigure<T>(1 - (1 - rSquared) * static_cast<double>(step.totalDf) /
                                             static_cast<double>(step.residualDf))
            : Figure<T>{T{}, step.residualDf > 0 ? fit.rSquared.why : Why::noResidualDf};
    // The sequential sums of squares of the step's own columns: its change, read directly.
    step.rSquaredChange = total > 0 ? static_cast<T>(changeSs / total) : T(0);
    const double residualMs = step.residualDf > 0 ? residual / step.residualDf : 0;
    if (step.residualDf > 0)
      step.residualMs = stats::finiteFigure<T>(residualMs);
    else
      step.residualMs = stats::undefinedFigure<T>(Why::noResidualDf);
    step.df1 = static_cast<std::int64_t>(step.entered.size());
    step.df2 = step.residualDf;
    if (step.df1 == 0) {
      step.fChange = stats::undefinedFigure<T>(Why::tooFewValues);
      step.pChange = stats::undefinedFigure<double>(Why::tooFewValues);
    } else if (step.residualDf <= 0) {
      step.fChange = stats::undefinedFigure<T>(Why::noResidualDf);
      step.pChange = stats::undefinedFigure<double>(Why::noResidualDf);
    } else {
      step.fChange = detail::ratio<T>(changeSs / step.df1, residualMs);
      step.pChange = step.fChange.defined()
                         ? stats::upperTailF(step.fChange.value, step.df1, step.df2)
                         : stats::undefinedFigure<double>(step.fChange.why);
    }
    if (step.regressionDf > 0) {
      step.regressionMs = stats::finiteFigure<T>(regression / step.regressionDf);
    } else {
      step.regressionMs = stats::undefinedFigure<T>(Why::tooFewValues);
    }
    if (step.regressionDf > 0 && step.residualDf > 0) {
      step.f = detail::ratio<T>(regression / step.regressionDf, residualMs);
      step.p = step.f.defined() ? stats::upperTailF(step.f.value, step.regressionDf, step.df2)
                                : stats::undefinedFigure<double>(step.f.why);
    } else {
      const Why why = step.residualDf > 0 ? Why::tooFewValues : Why::noResidualDf;
      step.f = stats::undefinedFigure<T>(why);
      step.p = stats::undefinedFigure<double>(why);
    }
    const auto coefficientOf = [&](const stats::Term<T>& term) {
      Coefficient<T> c;
      c.b = term.coefficient;
      c.se = term.standardError;
      if (term.standardError.defined()) {
        c.t = detail::ratio<T>(term.coefficient, term.standardError.value);
        c.p = c.t.defined() ? stats::twoSidedT(c.t.value, static_cast<double>(step.residualDf))
                            : stats::undefinedFigure<double>(c.t.why);
      } else {
        c.t = stats::undefinedFigure<T>(term.standardError.why);
        c.p = stats::undefinedFigure<double>(term.standardError.why);
      }
      return c;
    };
    for (std::size_t k = 0; k < end; ++k) {
      const stats::Term<T>& term = fit.terms[k + first];
      if (term.aliased) continue;
      Coefficient<T> c = coefficientOf(term);
      c.predictor = k;
      const Figure<T>& sdX = descriptives.sds[k + 1];
      const Figure<T>& sdY = descriptives.sds[0];
      c.beta = sdX.defined() && sdY.defined()
                   ? detail::ratio<T>(static_cast<double>(c.b) * sdX.value, sdY.value)
                   : stats::undefinedFigure<T>(Why::noVariation);
      step.coefficients.push_back(c);
    }
    if (plan.constant) {
      Coefficient<T> c = coefficientOf(fit.terms[0]);
      c.constant = true;
      c.beta = stats::undefinedFigure<T>(Why::outOfDomain);
      step.coefficients.push_back(c);
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace mibo::regr
