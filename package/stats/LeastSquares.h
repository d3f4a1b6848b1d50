#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "stats/Figure.h"
#include "stats/Precision.h"

namespace mibo::stats {

enum class Constant { included, omitted };

// The square-root-free orthogonal factor of a weighted least-squares problem, updated one row
// at a time by Givens rotations: the rows seen so far, X (with its constant column first when
// there is one), satisfy X'WX = R'DR with R unit upper triangular, and the rotated response
// is theta. With a constant, its row of the factor holds the weight total and the running
// means, and the rows below are the factor of the deviations from those means, so a large
// common level in a column costs no digits. Memory is the model's, p x p, never the rows'.
template <typename T, typename Acc = AccumulationOf<T>>
struct LeastSquares {
  std::size_t columns = 0;  // p, the constant included
  bool constant = true;
  std::int64_t rows = 0;   // rows taken with a positive weight
  std::vector<Acc> d;      // p
  std::vector<Acc> r;      // p x p, row-major; only the part above the diagonal is used
  std::vector<Acc> theta;  // p
  Acc residualSs = 0;
  std::vector<Acc> row;  // room for the row being rotated in
};

template <typename T, typename Acc = AccumulationOf<T>>
LeastSquares<T, Acc> leastSquares(std::size_t regressors, Constant constant) {
  LeastSquares<T, Acc> f;
  f.constant = constant == Constant::included;
  f.columns = regressors + (f.constant ? 1 : 0);
  f.d.assign(f.columns, 0);
  f.r.assign(f.columns * f.columns, 0);
  f.theta.assign(f.columns, 0);
  f.row.assign(f.columns, 0);
  return f;
}

namespace detail {

// Rotates the weighted row (x[from..p), y) into rows from..p of the factor (Gentleman's
// square-root-free update); what the rows cannot explain goes to the residual sum of squares.
// x is overwritten.
template <typename Acc>
void rotateIn(std::size_t p, std::vector<Acc>& d, std::vector<Acc>& r, std::vector<Acc>& theta,
              Acc& residualSs, std::size_t from, Acc* x, Acc y, Acc w) {
  for (std::size_t i = from; i < p && w > 0; ++i) {
    const Acc xi = x[i];
    if (xi == 0) continue;
    const Acc di = d[i];
    const Acc dNew = di + w * xi * xi;
    const Acc c = di / dNew;
    const Acc s = w * xi / dNew;
    w *= c;
    d[i] = dNew;
    Acc* row = &r[i * p];
    for (std::size_t k = i + 1; k < p; ++k) {
      const Acc xk = x[k];
      x[k] = xk - xi * row[k];
      row[k] = c * row[k] + s * xk;
    }
    const Acc yk = y;
    y = yk - xi * theta[i];
    theta[i] = c * theta[i] + s * yk;
  }
  if (w > 0) residualSs += w * y * y;
}

}  // namespace detail

// Takes one row: the regressors (the constant is implied) and the response, with a weight.
// A row with a negative or non-finite weight or value is refused (false) and changes nothing;
// a zero weight is taken and counts for nothing.
template <typename T, typename Acc>
[[nodiscard]] bool addRow(LeastSquares<T, Acc>& f, std::span<const T> regressors, T y,
                          T weight = T(1)) {
  const std::size_t p = f.columns;
  const std::size_t first = f.constant ? 1 : 0;
  if (regressors.size() + first != p) return false;
  if (!std::isfinite(weight) || weight < 0 || !std::isfinite(y)) return false;
  for (T v : regressors)
    if (!std::isfinite(v)) return false;
  if (weight == 0) return true;
  std::vector<Acc>& x = f.row;
  std::fill(x.begin(), x.end(), Acc(0));
  Acc yy = static_cast<Acc>(y);
  const Acc w = static_cast<Acc>(weight);
  Acc rowWeight = w;
  if (f.constant) {
    // Weighted running means: the row's deviation from the old means enters the rows below
    // with weight w W / (W + w), which is the exact update of the deviation cross-products.
    const Acc before = f.d[0];
    const Acc after = before + w;
    const Acc share = w / after;
    for (std::size_t k = 1; k < p; ++k) {
      x[k] = static_cast<Acc>(regressors[k - 1]) - f.r[k];
      f.r[k] += x[k] * share;
    }
    yy -= f.theta[0];
    f.theta[0] += yy * share;
    f.d[0] = after;
    rowWeight = w * before / after;
  } else {
    for (std::size_t k = 0; k < p; ++k) x[k] = static_cast<Acc>(regressors[k]);
  }
  ++f.rows;
  if (rowWeight > 0)
    detail::rotateIn(p, f.d, f.r, f.theta, f.residualSs, first, x.data(), yy, rowWeight);
  return true;
}

// Takes into `f` every row `piece` has taken, as if they had followed f's own rows: each
// row of the piece's factor is rotated into f's as a row of its own weight (the same Givens
// update a data row gets), and with a constant the difference of the two sets of means
// enters as one more row with the weight W1 W2 / (W1 + W2) before the means are moved, which
// is the exact update of the deviation cross-products. Both must have the same columns and
// the same constant; false, with f unchanged, when they do not.
template <typename T, typename Acc>
[[nodiscard]] bool merge(LeastSquares<T, Acc>& f, const LeastSquares<T, Acc>& piece) {
  const std::size_t p = f.columns;
  if (piece.columns != p || piece.constant != f.constant) return false;
  if (piece.rows == 0) return true;
  if (f.rows == 0) {
    std::vector<Acc> room = std::move(f.row);
    f = piece;
    f.row = std::move(room);
    return true;
  }
  const std::size_t first = f.constant ? 1 : 0;
  std::vector<Acc>& x = f.row;
  if (f.constant) {
    const Acc before = f.d[0];
    const Acc added = piece.d[0];
    const Acc after = before + added;
    const Acc share = added / after;
    for (std::size_t k = 1; k < p; ++k) {
      x[k] = piece.r[k] - f.r[k];
      f.r[k] += x[k] * share;
    }
    const Acc y = piece.theta[0] - f.theta[0];
    f.theta[0] += y * share;
    f.d[0] = after;
    x[0] = 0;
    detail::rotateIn(p, f.d, f.r, f.theta, f.residualSs, 1, x.data(), y, before * share);
  }
  for (std::size_t i = first; i < p; ++i) {
    if (!(piece.d[i] > 0)) continue;
    std::fill(x.begin(), x.end(), Acc(0));
    x[i] = 1;
    for (std::size_t k = i + 1; k < p; ++k) x[k] = piece.r[i * p + k];
    detail::rotateIn(p, f.d, f.r, f.theta, f.residualSs, i, x.data(), piece.theta[i], piece.d[i]);
  }
  f.residualSs += piece.residualSs;
  f.rows += piece.rows;
  return true;
}

// One column of a fitted model.
template <typename T>
struct Term {
  bool aliased = false;  // left out: explained by the columns before it
  T coefficient = 0;     // 0 when aliased
  Figure<T> standardError;
  T sequentialSs = 0;  // the sum of squares it adds to the columns before it
};

template <typename T>
struct LeastSquaresFit {
  bool constant = true;
  std::int64_t rows = 0;
  std::size_t rank = 0;
  std::int64_t residualDf = 0;
  std::vector<Term<T>> terms;  // one per column, the constant first when there is one
  T residualSs = 0;
  Figure<T> residualSd;
  T regressionSs = 0;  // about the mean with a constant, about zero without
  Figure<T> rSquared;  // on the same basis
};

// The rule for a column left out: its part not explained by the columns before it is below
// this fraction of its own size (the root of its sum of squares).
inline constexpr double aliasTolerance = 1e-7;

// Solves the model from the factor as it stands (the factor is not changed and can take more
// rows). Columns are tested in order; an aliased column's row of the factor is rotated into
// the rows below it, so the later columns are fitted as if it had never been in the model.
template <typename T, typename Acc>
LeastSquaresFit<T> fit(const LeastSquares<T, Acc>& f, double tolerance = aliasTolerance) {
  using std::sqrt;
  const std::size_t p = f.columns;
  std::vector<Acc> d = f.d;
  std::vector<Acc> r = f.r;
  std::vector<Acc> theta = f.theta;
  Acc residualSs = f.residualSs;

  // Column sums of squares about zero, read off the factor before anything is left out.
  std::vector<Acc> size(p, 0);
  for (std::size_t j = 0; j < p; ++j) {
    Acc s = d[j];
    for (std::size_t i = 0; i < j; ++i) s += d[i] * r[i * p + j] * r[i * p + j];
    size[j] = s;
  }

  LeastSquaresFit<T> out;
  out.constant = f.constant;
  out.rows = f.rows;
  out.terms.resize(p);
  const Acc tol2 = static_cast<Acc>(tolerance) * static_cast<Acc>(tolerance);
  std::vector<Acc> carry(p, 0);
  for (std::size_t j = 0; j < p; ++j) {
    if (d[j] > tol2 * size[j] && d[j] > 0) continue;
    out.terms[j].aliased = true;
    for (std::size_t k = j + 1; k < p; ++k) carry[k] = r[j * p + k];
    if (d[j] > 0) {
      detail::rotateIn(p, d, r, theta, residualSs, j + 1, carry.data(), theta[j], d[j]);
    }
    d[j] = 0;
    theta[j] = 0;
    for (std::size_t k = j + 1; k < p; ++k) r[j * p + k] = 0;
  }

  std::vector<std::size_t> kept;
  for (std::size_t j = 0; j < p; ++j)
    if (!out.terms[j].aliased) kept.push_back(j);
  out.rank = kept.size();
  out.residualDf = f.rows - static_cast<std::int64_t>(out.rank);

  // Back-substitution R b = theta over the columns kept.
  std::vector<Acc> b(p, 0);
  for (std::size_t a = kept.size(); a-- > 0;) {
    const std::size_t j = kept[a];
    Acc v = theta[j];
    for (std::size_t c = a + 1; c < kept.size(); ++c) v -= r[j * p + kept[c]] * b[kept[c]];
    b[j] = v;
  }

  Acc regression = 0;
  for (std::size_t j = 0; j < p; ++j) {
    const Acc ss = d[j] * theta[j] * theta[j];
    out.terms[j].coefficient = static_cast<T>(b[j]);
    out.terms[j].sequentialSs = static_cast<T>(ss);
    if (!(f.constant && j == 0)) regression += ss;
  }
  out.residualSs = static_cast<T>(residualSs);
  out.regressionSs = static_cast<T>(regression);
  const Acc total = regression + residualSs;
  out.rSquared =
      total > 0 ? finiteFigure<T>(regression / total) : undefinedFigure<T>(Why::noVariation);
  if (f.rows == 0) out.rSquared = undefinedFigure<T>(Why::tooFewValues);

  if (out.residualDf <= 0) {
    out.residualSd = undefinedFigure<T>(Why::noResidualDf);
    for (Term<T>& t : out.terms) t.standardError = undefinedFigure<T>(Why::noResidualDf);
  } else {
    const Acc meanSquare = residualSs / static_cast<Acc>(out.residualDf);
    out.residualSd = finiteFigure<T>(sqrt(meanSquare));
    // (X'X)^-1 = U D^-1 U' with U = R^-1 (unit upper triangular), over the columns kept.
    const std::size_t q = kept.size();
    std::vector<Acc> u(q * q, 0);
    for (std::size_t c = 0; c < q; ++c) {
      u[c * q + c] = 1;
      for (std::size_t a = c; a-- > 0;) {
        Acc v = 0;
        for (std::size_t m = a + 1; m <= c; ++m) v -= r[kept[a] * p + kept[m]] * u[m * q + c];
        u[a * q + c] = v;
      }
    }
    for (std::size_t a = 0; a < q; ++a) {
      Acc v = 0;
      for (std::size_t c = a; c < q; ++c) v += u[a * q + c] * u[a * q + c] / d[kept[c]];
      out.terms[kept[a]].standardError = finiteFigure<T>(sqrt(meanSquare * v));
    }
  }
  for (Term<T>& t : out.terms)
    if (t.aliased) t.standardError = undefinedFigure<T>(Why::aliased);
  return out;
}

}  // namespace mibo::stats
