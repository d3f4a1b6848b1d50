#include "stats/FactorialStratumFit.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>

namespace mibo::stats {
namespace {

// A variable whose sum of squares in a stratum is below this share of its sum of squares over
// all strata does not vary in it; one whose part left by the variables before it is below
// this share of its sum of squares in the stratum is explained by them.
constexpr double variesShare = 1e-12;
constexpr double singularShare = 1e-9;

using Mask = std::vector<std::vector<char>>;

// The LDL' factors of a symmetric matrix, taken in the given order of its variables.
struct Ldl {
  Eigen::MatrixXd lower;
  Eigen::VectorXd pivots;
};

Ldl ldlOf(const Eigen::MatrixXd& a, const std::vector<int>& order) {
  const int m = static_cast<int>(order.size());
  Ldl f{Eigen::MatrixXd::Identity(m, m), Eigen::VectorXd::Zero(m)};
  for (int j = 0; j < m; ++j) {
    double pivot = a(order[j], order[j]);
    for (int k = 0; k < j; ++k) pivot -= f.lower(j, k) * f.lower(j, k) * f.pivots(k);
    f.pivots(j) = pivot > 0 ? pivot : 0;
    for (int i = j + 1; i < m; ++i) {
      double v = a(order[i], order[j]);
      for (int k = 0; k < j; ++k) v -= f.lower(i, k) * f.lower(j, k) * f.pivots(k);
      f.lower(i, j) = f.pivots(j) > 0 ? v / f.pivots(j) : 0;
    }
  }
  return f;
}

// The sequential sum of squares of the last variable of the order on variable j.
double sequentialSs(const Ldl& f, int j) {
  const auto last = f.lower.rows() - 1;
  return f.lower(last, j) * f.lower(last, j) * f.pivots(j);
}

// Cross products, over the variables `vars`, of the stratum outside the directions in `in`.
Eigen::MatrixXd crossOutside(const StratumModel& model, const Mask& in,
                             const std::vector<int>& vars) {
  const int m = static_cast<int>(vars.size());
  Eigen::MatrixXd a(m, m);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) a(i, j) = model.residual(vars[i], vars[j]);
  }
  for (std::size_t t = 0; t < model.terms.size(); ++t) {
    const auto& c = model.terms[t].coordinates;
    for (Eigen::Index r = 0; r < c.rows(); ++r) {
      if (in[t][r]) continue;
      Eigen::VectorXd row(m);
      for (int i = 0; i < m; ++i) row(i) = c(r, vars[i]);
      a.noalias() += row * row.transpose();
    }
  }
  return a;
}

// The sum of squares that the directions `rows` of term `t` add to a model holding the
// covariates `vars` (all but the last, which is the dependent variable) and the directions
// in `in`; marks them as in. With v the covariates' coordinates on the directions and u the
// dependent variable's residual on the covariates there, it is u'u + w' C^-1 w with w = v'u
// and C the covariates' cross products outside the enlarged model: a sum of squares, never a
// difference of two.
double addedSs(const StratumModel& model, Mask& in, int t, const std::vector<int>& rows,
               const std::vector<int>& vars) {
  const auto& c = model.terms[t].coordinates;
  const int q = static_cast<int>(vars.size()) - 1;
  Eigen::VectorXd u(rows.size());
  Eigen::MatrixXd v(rows.size(), q);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    u(r) = c(rows[r], 0);
    for (int k = 0; k < q; ++k) v(r, k) = c(rows[r], vars[k]);
  }
  if (q == 0) {
    for (int r : rows) in[t][r] = 1;
    return u.squaredNorm();
  }
  const Eigen::MatrixXd before = crossOutside(model, in, vars);
  const Eigen::VectorXd b = before.topLeftCorner(q, q).ldlt().solve(before.col(q).head(q));
  u -= v * b;
  for (int r : rows) in[t][r] = 1;
  const Eigen::MatrixXd after = crossOutside(model, in, vars).topLeftCorner(q, q);
  const Eigen::VectorXd w = v.transpose() * u;
  return u.squaredNorm() + w.dot(after.ldlt().solve(w));
}

FactorialSource sourceLine(std::string label, SourceKind kind, double ss, long long df) {
  FactorialSource line;
  line.label = std::move(label);
  line.kind = kind;
  line.ss = ss;
  line.df = df;
  line.ms = ss / static_cast<double>(df);
  return line;
}

void test(FactorialSource& line, const FactorialSource& error) {
  if (!(error.ms > 0)) return;
  const double f = line.ms / error.ms;
  if (!std::isfinite(f)) return;
  line.f = f;
  const boost::math::fisher_f_distribution<double> dist(static_cast<double>(line.df),
                                                        static_cast<double>(error.df));
  line.p = boost::math::cdf(boost::math::complement(dist, *line.f));
}

std::string labelOf(const StratumModel& model, int variable) {
  if (variable <= model.covariates) return (*model.covariateLabels)[variable - 1];
  return (*model.continuousLabels)[variable - 1 - model.covariates];
}

// The variables among first..last that vary in the stratum; a variable that varies nowhere is
// an error.
std::variant<std::vector<int>, FactorialError> varying(const StratumModel& model,
                                                       const Eigen::MatrixXd& full, int first,
                                                       int last) {
  std::vector<int> present;
  for (int v = first; v <= last; ++v) {
    if (!(model.variation(v) > 0)) {
      return FactorialError{"Singular model: " + labelOf(model, v) +
                            " is constant: it cannot be fitted."};
    }
    if (full(v, v) > variesShare * model.variation(v)) present.push_back(v);
  }
  return present;
}

FactorialError singular(const StratumModel& model, int variable, const char* why) {
  return FactorialError{"Singular model: " + labelOf(model, variable) + " " + why + " (error " +
                        model.errorLabel + ")."};
}

}  // namespace

std::variant<FactorialStratum, FactorialError> fitStratum(const StratumModel& model) {
  const int q = model.covariates;
  Mask in(model.terms.size());
  Mask none(model.terms.size());
  long long termDf = 0;
  for (std::size_t t = 0; t < model.terms.size(); ++t) {
    in[t].assign(model.terms[t].coordinates.rows(), 0);
    none[t] = in[t];
    termDf += model.terms[t].coordinates.rows();
  }
  const int width = static_cast<int>(model.residual.rows());
  std::vector<int> all(width);
  for (int v = 0; v < width; ++v) all[v] = v;
  const Eigen::MatrixXd full = crossOutside(model, none, all);

  auto covs = varying(model, full, 1, q);
  if (auto* error = std::get_if<FactorialError>(&covs)) return *error;
  auto conts = varying(model, full, q + 1, width - 1);
  if (auto* error = std::get_if<FactorialError>(&conts)) return *error;
  const auto& covariates = std::get<std::vector<int>>(covs);
  const auto& continuous = std::get<std::vector<int>>(conts);
  const int qs = static_cast<int>(covariates.size());
  const int rs = static_cast<int>(continuous.size());

  // The covariates first, over the whole stratum.
  std::vector<int> covOrder = covariates;
  covOrder.push_back(0);
  const Ldl first = ldlOf(full, covOrder);
  for (int k = 0; k < qs; ++k) {
    if (first.pivots(k) <= singularShare * full(covOrder[k], covOrder[k])) {
      return singular(model, covOrder[k], "is a linear combination of the covariates before it");
    }
  }
  // The rest of the stratum: within the cells, after the design terms.
  std::vector<int> restOrder = covariates;
  restOrder.insert(restOrder.end(), continuous.begin(), continuous.end());
  restOrder.push_back(0);
  const Ldl rest = ldlOf(model.residual, restOrder);
  for (int k = 0; k < qs + rs; ++k) {
    const int v = restOrder[k];
    if (rest.pivots(k) <= singularShare * full(v, v)) {
      const bool constant = model.residual(v, v) <= singularShare * full(v, v);
      if (model.oneValuePerCell) {
        return singular(model, v,
                        constant ? "is explained by the design terms"
                                 : "is explained by the design terms and the variables before it");
      }
      return singular(model, v,
                      constant ? "is constant within every cell"
                               : "is a linear combination of the variables before it within cells");
    }
  }
  const long long errorDf = model.df - qs - termDf - rs;
  if (errorDf <= 0) {
    return FactorialError{"No degrees of freedom are left for the error " + model.errorLabel +
                          ": the design needs more subjects or fewer covariates."};
  }

  FactorialStratum stratum;
  stratum.errorLabel = model.errorLabel;
  stratum.totalSs = full(0, 0);
  stratum.totalDf = model.df;
  const FactorialSource error =
      sourceLine(model.errorLabel, SourceKind::error, rest.pivots(qs + rs), errorDf);

  for (int k = 0; k < qs; ++k) {
    stratum.sources.push_back(sourceLine(labelOf(model, covariates[k]), SourceKind::covariate,
                                         sequentialSs(first, k), 1));
  }
  for (std::size_t t = 0; t < model.terms.size(); ++t) {
    const auto& term = model.terms[t];
    std::vector<int> rows(term.coordinates.rows());
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = static_cast<int>(r);
    Mask before = in;
    stratum.sources.push_back(sourceLine(term.label, SourceKind::term,
                                         addedSs(model, in, static_cast<int>(t), rows, covOrder),
                                         static_cast<long long>(rows.size())));
    for (const auto& split : term.splits) {
      Mask partIn = before;
      for (const auto& part : split) {
        stratum.sources.push_back(
            sourceLine(part.label, SourceKind::part,
                       addedSs(model, partIn, static_cast<int>(t), part.rows, covOrder),
                       static_cast<long long>(part.rows.size())));
      }
    }
  }
  for (int k = 0; k < rs; ++k) {
    stratum.sources.push_back(sourceLine(labelOf(model, continuous[k]), SourceKind::continuous,
                                         sequentialSs(rest, qs + k), 1));
  }
  for (auto& line : stratum.sources) test(line, error);
  stratum.sources.push_back(error);

  // The slopes of the dependent variable on the covariates within the cells.
  if (qs > 0) {
    const Ldl within = ldlOf(model.residual, covOrder);
    Eigen::MatrixXd cross(qs, qs);
    Eigen::VectorXd toY(qs);
    for (int i = 0; i < qs; ++i) {
      toY(i) = model.residual(covariates[i], 0);
      for (int j = 0; j < qs; ++j) cross(i, j) = model.residual(covariates[i], covariates[j]);
    }
    const auto solver = cross.ldlt();
    const Eigen::VectorXd b = solver.solve(toY);
    const Eigen::MatrixXd inverse = solver.solve(Eigen::MatrixXd::Identity(qs, qs));
    const long long df = model.df - termDf - qs;
    const double variance = within.pivots(qs) / static_cast<double>(df);
    const boost::math::students_t_distribution<double> dist(static_cast<double>(df));
    for (int k = 0; k < qs; ++k) {
      FactorialSlope slope;
      slope.label = labelOf(model, covariates[k]);
      slope.b = b(k);
      const double se = std::sqrt(variance * inverse(k, k));
      if (se > 0 && std::isfinite(b(k) / se)) {
        slope.se = se;
        slope.t = b(k) / se;
        slope.p = 2 * boost::math::cdf(boost::math::complement(dist, std::fabs(*slope.t)));
      }
      stratum.slopes.push_back(slope);
    }
  }
  return stratum;
}

}  // namespace mibo::stats
