/*
 * Wraps Boost's F, t, chi-square and hypergeometric distributions so that callers get a Figure
 * instead of an exception. Each function checks its arguments, builds the distribution with the
 * Quiet policy and passes the result through probability, which turns a non-finite value into an
 * undefined figure and holds the rest to 0..1.
 */
#include "stats/Distributions.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/policies/policy.hpp>
#include <cmath>

namespace mibo::stats {

namespace {

namespace policies = boost::math::policies;
// Errors come back as values, never as exceptions; the arguments are checked before use.
using Quiet = policies::policy<policies::domain_error<policies::ignore_error>,
                               policies::overflow_error<policies::ignore_error>,
                               policies::evaluation_error<policies::ignore_error>,
                               policies::pole_error<policies::ignore_error>,
                               policies::rounding_error<policies::ignore_error>,
                               policies::promote_double<false>>;

// Infinite degrees of freedom are refused as well as NaN, zero and negative ones.
bool positiveDf(double df) {
  return std::isfinite(df) && df > 0;
}

// The finite check must come first, since NaN would pass both comparisons and be returned as a
// defined figure.
Figure<double> probability(double p) {
  if (!std::isfinite(p)) return undefinedFigure<double>(Why::notFinite);
  if (p < 0) p = 0;
  if (p > 1) p = 1;
  return Figure<double>{p};
}

}  // namespace

Figure<double> upperTailF(double f, double df1, double df2) {
  if (!std::isfinite(f) || f < 0 || !positiveDf(df1) || !positiveDf(df2))
    return undefinedFigure<double>(Why::outOfDomain);
  const boost::math::fisher_f_distribution<double, Quiet> dist(df1, df2);
  // The complement computes the upper tail directly; 1 - cdf would lose the digits of a very small
  // p.
  return probability(boost::math::cdf(boost::math::complement(dist, f)));
}

Figure<double> upperTailT(double t, double df) {
  if (!std::isfinite(t) || !positiveDf(df)) return undefinedFigure<double>(Why::outOfDomain);
  const boost::math::students_t_distribution<double, Quiet> dist(df);
  return probability(boost::math::cdf(boost::math::complement(dist, t)));
}

Figure<double> twoSidedT(double t, double df) {
  if (!std::isfinite(t) || !positiveDf(df)) return undefinedFigure<double>(Why::outOfDomain);
  const boost::math::students_t_distribution<double, Quiet> dist(df);
  // The t distribution is symmetric, so twice the tail beyond |t| covers both sides; t = 0 gives 2
  // x 0.5 = 1.
  return probability(2 * boost::math::cdf(boost::math::complement(dist, std::fabs(t))));
}

Figure<double> upperTailChiSquare(double x, double df) {
  if (!std::isfinite(x) || x < 0 || !positiveDf(df))
    return undefinedFigure<double>(Why::outOfDomain);
  const boost::math::chi_squared_distribution<double, Quiet> dist(df);
  return probability(boost::math::cdf(boost::math::complement(dist, x)));
}

Figure<double> hypergeometricProbability(std::int64_t k, std::int64_t marked, std::int64_t draws,
                                         std::int64_t total) {
  // The upper limit keeps total, and so marked and draws, within the 32-bit unsigned values they
  // are cast to below.
  if (total < 0 || total > 4294967295LL || marked < 0 || draws < 0 || marked > total ||
      draws > total)
    return undefinedFigure<double>(Why::outOfDomain);
  // Outside max(0, draws + marked - total) .. min(marked, draws) the count cannot happen.
  if (k < 0 || k > marked || k > draws || draws - k > total - marked) return Figure<double>{0.0};
  // Reached only with a possible k. With total 8, marked 5 and draws 6, k = 2 would need 4
  // unmarked items where 3 exist, and has already returned 0.
  const boost::math::hypergeometric_distribution<double, Quiet> dist(
      static_cast<unsigned>(marked), static_cast<unsigned>(draws), static_cast<unsigned>(total));
  return probability(boost::math::pdf(dist, static_cast<unsigned>(k)));
}

}  // namespace mibo::stats
