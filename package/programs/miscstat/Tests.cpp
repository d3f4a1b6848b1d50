/*
 * Turns a difference, its standard error and its degrees of freedom into a t statistic, a
 * two-sided p and a 95% interval, and runs the matching test for a correlation. Input that cannot
 * give a figure yields an undefined one that carries its reason. Nothing is divided or handed to
 * the distribution until the checks before it have passed.
 */
#include "Tests.h"

#include <boost/math/distributions/students_t.hpp>
#include <boost/math/policies/policy.hpp>
#include <cmath>

#include "stats/Distributions.h"

namespace mibo::miscstat {

namespace {

stats::Figure<double> undefined(stats::Why why) {
  return stats::undefinedFigure<double>(why);
}

namespace policies = boost::math::policies;
// Errors come back as values, never as exceptions; the arguments are checked before use.
using Quiet = policies::policy<policies::domain_error<policies::ignore_error>,
                               policies::overflow_error<policies::ignore_error>,
                               policies::evaluation_error<policies::ignore_error>,
                               policies::pole_error<policies::ignore_error>,
                               policies::rounding_error<policies::ignore_error>,
                               policies::promote_double<false>>;

}  // namespace

Interval interval95(long double difference, long double standardError, long double df) {
  // Written as !(x > 0) so that NaN is caught too; x <= 0 would let it through.
  if (!(df > 0) || !(standardError > 0) || !std::isfinite(static_cast<double>(df))) {
    const auto none = undefined(stats::Why::tooFewValues);
    return {none, none};
  }
  const boost::math::students_t_distribution<double, Quiet> dist(static_cast<double>(df));
  // Cutting 2.5% off the upper tail leaves 95% in the middle: with df 10, q is about 2.228, so a
  // difference of 5 with error 1 runs from 2.77 to 7.23.
  const double q = boost::math::quantile(boost::math::complement(dist, 0.025));
  if (!std::isfinite(q)) {
    const auto none = undefined(stats::Why::notFinite);
    return {none, none};
  }
  const long double half = static_cast<long double>(q) * standardError;
  return {stats::finiteFigure<double>(difference - half),
          stats::finiteFigure<double>(difference + half)};
}

TTest tTest(long double difference, long double standardError, long double df) {
  if (!(df > 0)) {
    const auto none = undefined(stats::Why::tooFewValues);
    return {none, none, none};
  }
  const auto dfFigure = stats::finiteFigure<double>(df);
  if (!(standardError > 0)) {
    const auto none = undefined(stats::Why::noVariation);
    // The degrees of freedom are still known here, so they are given although t and p are not.
    return {none, dfFigure, none};
  }
  const auto t = stats::finiteFigure<double>(difference / standardError);
  if (!t.defined() || !dfFigure.defined()) return {t, dfFigure, undefined(t.why)};
  return {t, dfFigure, stats::twoSidedT(t.value, dfFigure.value)};
}

TTest correlationTest(const stats::Figure<double>& r, std::int64_t n) {
  const auto df = n >= 2 ? stats::Figure<double>{static_cast<double>(n - 2)}
                         : undefined(stats::Why::tooFewValues);
  if (n < 3) return {undefined(stats::Why::tooFewValues), df, undefined(stats::Why::tooFewValues)};
  if (!r.defined()) return {undefined(r.why), df, undefined(r.why)};
  const long double rr = r.value;
  // At r = 1 or -1 the formula below would divide by 0, so t is undefined and p is given as 0.
  if (std::fabs(rr) >= 1) return {undefined(stats::Why::notFinite), df, {0.0}};
  // For r = 0.5 and n = 27 this is 0.5 * sqrt(25 / 0.75), about 2.887.
  const long double t = rr * std::sqrt(static_cast<long double>(n - 2) / (1 - rr * rr));
  const auto tFigure = stats::finiteFigure<double>(t);
  return {tFigure, df, stats::twoSidedT(tFigure.value, df.value)};
}

}  // namespace mibo::miscstat
