#include "Coding.h"

#include <cmath>

namespace mibo::indvars {
namespace {

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0;
  for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

// The discrete orthogonal polynomials on the points 1..k by their three-term recurrence
// (Stieltjes), which stays accurate where orthogonalising the powers would not.
std::vector<std::vector<double>> orthogonalPolynomials(std::size_t k) {
  const double mean = (static_cast<double>(k) + 1) / 2;
  std::vector<double> x(k);
  for (std::size_t i = 0; i < k; ++i) x[i] = static_cast<double>(i + 1) - mean;
  std::vector<std::vector<double>> p;
  std::vector<double> previous(k, 0.0);
  std::vector<double> current(k, 1.0);
  double previousNorm = 1;
  for (std::size_t degree = 1; degree < k; ++degree) {
    const double norm = dot(current, current);
    std::vector<double> weighted(k);
    for (std::size_t i = 0; i < k; ++i) weighted[i] = x[i] * current[i];
    const double a = dot(weighted, current) / norm;
    const double b = degree == 1 ? 0 : norm / previousNorm;
    std::vector<double> next(k);
    for (std::size_t i = 0; i < k; ++i) next[i] = (x[i] - a) * current[i] - b * previous[i];
    previous = std::move(current);
    previousNorm = norm;
    current = std::move(next);
    p.push_back(current);
  }
  // The recurrence drifts from orthogonality at high degrees: each polynomial is cleared of
  // the constant and of the ones before it, twice, which keeps the codes orthogonal to the
  // last digit without changing their shape.
  const std::vector<double> constant(k, 1.0 / std::sqrt(static_cast<double>(k)));
  for (std::size_t j = 0; j < p.size(); ++j) {
    std::vector<double>& column = p[j];
    for (int pass = 0; pass < 2; ++pass) {
      const double c = dot(column, constant);
      for (std::size_t i = 0; i < k; ++i) column[i] -= c * constant[i];
      for (std::size_t e = 0; e < j; ++e) {
        const double d = dot(column, p[e]);
        for (std::size_t i = 0; i < k; ++i) column[i] -= d * p[e][i];
      }
      const double length = std::sqrt(dot(column, column));
      for (double& v : column) v /= length;
    }
  }
  for (std::vector<double>& column : p)
    for (double& v : column)
      if (std::abs(v) < 1e-15) v = 0;
  return p;
}

}  // namespace

std::vector<std::vector<double>> codesOf(formats::CodeScheme scheme, std::size_t categories) {
  const std::size_t k = categories;
  std::vector<std::vector<double>> codes(k, std::vector<double>(k > 0 ? k - 1 : 0, 0.0));
  switch (scheme) {
    case formats::CodeScheme::dummy:
    case formats::CodeScheme::effect:
      for (std::size_t i = 0; i + 1 < k; ++i) codes[i][i] = 1;
      if (scheme == formats::CodeScheme::effect && k > 0)
        for (double& v : codes[k - 1]) v = -1;
      break;
    case formats::CodeScheme::orthogonal: {
      const std::vector<std::vector<double>> p = orthogonalPolynomials(k);
      for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = 0; j + 1 < k; ++j) codes[i][j] = p[j][i];
      break;
    }
  }
  return codes;
}

}  // namespace mibo::indvars
