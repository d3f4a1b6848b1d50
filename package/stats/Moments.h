#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "stats/Figure.h"
#include "stats/Precision.h"

namespace mibo::stats {

// One variable's count, mean, central moments (sums of powers of deviations from the running
// mean), minimum and maximum, updated one value at a time and mergeable in any grouping. The
// first value is kept as a provisional origin and the mean is held as its distance from it,
// so a large common level (1e9 + small spread) costs no digits.
template <typename T, typename Acc = AccumulationOf<T>>
struct Moments {
  std::int64_t count = 0;
  T origin = 0;
  Acc mean = 0;  // about the origin
  Acc m2 = 0;    // sum of squared deviations from the mean
  Acc m3 = 0;
  Acc m4 = 0;
  T minimum = 0;
  T maximum = 0;
};

// Adds one value (the update keeps every moment about the current mean).
template <typename T, typename Acc>
void addValue(Moments<T, Acc>& m, T value) {
  if (m.count == 0) m.origin = value;
  const Acc n1 = static_cast<Acc>(m.count);
  const Acc n = n1 + 1;
  const Acc delta = (static_cast<Acc>(value) - static_cast<Acc>(m.origin)) - m.mean;
  const Acc deltaN = delta / n;
  const Acc deltaN2 = deltaN * deltaN;
  const Acc term = delta * deltaN * n1;
  m.mean += deltaN;
  m.m4 += term * deltaN2 * (n * n - 3 * n + 3) + 6 * deltaN2 * m.m2 - 4 * deltaN * m.m3;
  m.m3 += term * deltaN * (n - 2) - 3 * deltaN * m.m2;
  m.m2 += term;
  m.minimum = m.count == 0 ? value : std::min(m.minimum, value);
  m.maximum = m.count == 0 ? value : std::max(m.maximum, value);
  ++m.count;
}

// The moments of the two sets of values together.
template <typename T, typename Acc>
Moments<T, Acc> merged(const Moments<T, Acc>& a, const Moments<T, Acc>& b) {
  if (a.count == 0) return b;
  if (b.count == 0) return a;
  const Acc na = static_cast<Acc>(a.count);
  const Acc nb = static_cast<Acc>(b.count);
  const Acc n = na + nb;
  const Acc delta = (static_cast<Acc>(b.origin) - static_cast<Acc>(a.origin) + b.mean) - a.mean;
  const Acc delta2 = delta * delta;
  Moments<T, Acc> m;
  m.count = a.count + b.count;
  m.origin = a.origin;
  m.mean = a.mean + delta * (nb / n);
  m.m2 = a.m2 + b.m2 + delta2 * (na * nb / n);
  m.m3 = a.m3 + b.m3 + delta2 * delta * (na * nb * (na - nb) / (n * n)) +
         3 * delta * (na * b.m2 - nb * a.m2) / n;
  m.m4 = a.m4 + b.m4 + delta2 * delta2 * (na * nb * (na * na - na * nb + nb * nb) / (n * n * n)) +
         6 * delta2 * (na * na * b.m2 + nb * nb * a.m2) / (n * n) +
         4 * delta * (na * b.m3 - nb * a.m3) / n;
  m.minimum = std::min(a.minimum, b.minimum);
  m.maximum = std::max(a.maximum, b.maximum);
  return m;
}

template <typename T, typename Acc>
Figure<T> mean(const Moments<T, Acc>& m) {
  if (m.count < 1) return undefinedFigure<T>(Why::tooFewValues);
  return finiteFigure<T>(static_cast<Acc>(m.origin) + m.mean);
}

// The sample variance, denominator n - 1.
template <typename T, typename Acc>
Figure<T> variance(const Moments<T, Acc>& m) {
  if (m.count < 2) return undefinedFigure<T>(Why::tooFewValues);
  return finiteFigure<T>(m.m2 / static_cast<Acc>(m.count - 1));
}

template <typename T, typename Acc>
Figure<T> standardDeviation(const Moments<T, Acc>& m) {
  if (m.count < 2) return undefinedFigure<T>(Why::tooFewValues);
  using std::sqrt;
  return finiteFigure<T>(sqrt(m.m2 / static_cast<Acc>(m.count - 1)));
}

// Skewness in the adjusted Fisher-Pearson form G1 = g1 sqrt(n (n - 1)) / (n - 2).
template <typename T, typename Acc>
Figure<T> skewness(const Moments<T, Acc>& m) {
  if (m.count < 3) return undefinedFigure<T>(Why::tooFewValues);
  if (!(m.m2 > 0)) return undefinedFigure<T>(Why::noVariation);
  using std::sqrt;
  const Acc n = static_cast<Acc>(m.count);
  const Acc g1 = sqrt(n) * m.m3 / (m.m2 * sqrt(m.m2));
  return finiteFigure<T>(g1 * sqrt(n * (n - 1)) / (n - 2));
}

// Excess kurtosis in the adjusted form G2 = ((n + 1) g2 + 6) (n - 1) / ((n - 2) (n - 3)),
// 0 for a normal distribution.
template <typename T, typename Acc>
Figure<T> kurtosis(const Moments<T, Acc>& m) {
  if (m.count < 4) return undefinedFigure<T>(Why::tooFewValues);
  if (!(m.m2 > 0)) return undefinedFigure<T>(Why::noVariation);
  const Acc n = static_cast<Acc>(m.count);
  const Acc g2 = n * m.m4 / (m.m2 * m.m2) - 3;
  return finiteFigure<T>(((n + 1) * g2 + 6) * (n - 1) / ((n - 2) * (n - 3)));
}

// Standard error of G1 for a sample of n from a normal distribution.
template <typename T>
Figure<T> skewnessStandardError(std::int64_t count) {
  if (count < 3) return undefinedFigure<T>(Why::tooFewValues);
  const double n = static_cast<double>(count);
  return Figure<T>{static_cast<T>(std::sqrt(6 * n * (n - 1) / ((n - 2) * (n + 1) * (n + 3))))};
}

// Standard error of G2 for a sample of n from a normal distribution.
template <typename T>
Figure<T> kurtosisStandardError(std::int64_t count) {
  if (count < 4) return undefinedFigure<T>(Why::tooFewValues);
  const double n = static_cast<double>(count);
  const double ses = std::sqrt(6 * n * (n - 1) / ((n - 2) * (n + 1) * (n + 3)));
  return Figure<T>{static_cast<T>(2 * ses * std::sqrt((n * n - 1) / ((n - 3) * (n + 5))))};
}

}  // namespace mibo::stats
