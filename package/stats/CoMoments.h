#pragma once

#include <cmath>
#include <cstdint>

#include "stats/Figure.h"
#include "stats/Precision.h"

namespace mibo::stats {

// Two variables observed together: their means, sums of squared deviations and the sum of
// cross-products of deviations, updated one pair at a time and mergeable. The first pair is
// a provisional origin; the means are held as distances from it.
template <typename T, typename Acc = AccumulationOf<T>>
struct CoMoments {
  std::int64_t count = 0;
  T originX = 0;
  T originY = 0;
  Acc meanX = 0;  // about the origin
  Acc meanY = 0;
  Acc ssX = 0;
  Acc ssY = 0;
  Acc crossProducts = 0;
};

template <typename T, typename Acc>
void addPair(CoMoments<T, Acc>& c, T x, T y) {
  if (c.count == 0) {
    c.originX = x;
    c.originY = y;
  }
  ++c.count;
  const Acc n = static_cast<Acc>(c.count);
  const Acc sx = static_cast<Acc>(x) - static_cast<Acc>(c.originX);
  const Acc sy = static_cast<Acc>(y) - static_cast<Acc>(c.originY);
  const Acc dx = sx - c.meanX;
  const Acc dy = sy - c.meanY;
  c.meanX += dx / n;
  c.meanY += dy / n;
  // The deviation of y from its new mean times that of x from the old one.
  const Acc dyNew = sy - c.meanY;
  c.ssX += dx * (sx - c.meanX);
  c.ssY += dy * dyNew;
  c.crossProducts += dx * dyNew;
}

template <typename T, typename Acc>
CoMoments<T, Acc> merged(const CoMoments<T, Acc>& a, const CoMoments<T, Acc>& b) {
  if (a.count == 0) return b;
  if (b.count == 0) return a;
  const Acc na = static_cast<Acc>(a.count);
  const Acc nb = static_cast<Acc>(b.count);
  const Acc n = na + nb;
  const Acc dx = (static_cast<Acc>(b.originX) - static_cast<Acc>(a.originX) + b.meanX) - a.meanX;
  const Acc dy = (static_cast<Acc>(b.originY) - static_cast<Acc>(a.originY) + b.meanY) - a.meanY;
  const Acc factor = na * nb / n;
  CoMoments<T, Acc> c;
  c.count = a.count + b.count;
  c.originX = a.originX;
  c.originY = a.originY;
  c.meanX = a.meanX + dx * (nb / n);
  c.meanY = a.meanY + dy * (nb / n);
  c.ssX = a.ssX + b.ssX + dx * dx * factor;
  c.ssY = a.ssY + b.ssY + dy * dy * factor;
  c.crossProducts = a.crossProducts + b.crossProducts + dx * dy * factor;
  return c;
}

// Pearson's r; undefined with fewer than two pairs or when either variable is constant.
template <typename T, typename Acc>
Figure<T> correlation(const CoMoments<T, Acc>& c) {
  if (c.count < 2) return undefinedFigure<T>(Why::tooFewValues);
  if (!(c.ssX > 0) || !(c.ssY > 0)) return undefinedFigure<T>(Why::noVariation);
  using std::sqrt;
  Acc r = c.crossProducts / (sqrt(c.ssX) * sqrt(c.ssY));
  if (r > 1) r = 1;
  if (r < -1) r = -1;
  return finiteFigure<T>(r);
}

}  // namespace mibo::stats
