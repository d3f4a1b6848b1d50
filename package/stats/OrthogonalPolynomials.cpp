/*
 * Builds orthonormal contrast columns for the levels of a factor. orthogonalPolynomials and
 * completedBasis fill a matrix from left to right, and orthogonalise strips from each new column
 * what the constant and the columns before it already cover. The matrix starts uninitialised
 * there, so the count passed as `taken` must cover filled columns only. helmertBasis needs no such
 * step and supplies the candidates for completedBasis.
 */
#include "stats/OrthogonalPolynomials.h"

#include <cmath>

namespace mibo::stats {
namespace {

// Modified Gram-Schmidt of `candidate` against the columns of `basis` already taken and the
// constant; returns false where nothing of it is left.
bool orthogonalise(const Eigen::MatrixXd& basis, int taken, Eigen::VectorXd& candidate) {
  const double size = candidate.norm();
  const double k = static_cast<double>(candidate.size());
  // The second pass removes the small components that rounding leaves behind in the first.
  for (int pass = 0; pass < 2; ++pass) {
    candidate.array() -= candidate.sum() / k;
    for (int j = 0; j < taken; ++j) candidate -= basis.col(j).dot(candidate) * basis.col(j);
  }
  const double left = candidate.norm();
  // The remainder is measured against the starting length, so the test does not depend on scale;
  // written as a negation, it also rejects NaN.
  if (!(left > 1e-10 * size)) return false;
  candidate /= left;
  return true;
}

}  // namespace

Eigen::MatrixXd orthogonalPolynomials(int levels) {
  Eigen::MatrixXd basis(levels, levels - 1);
  const double centre = (levels + 1) / 2.0;
  const double half = (levels - 1) / 2.0;
  for (int degree = 1; degree < levels; ++degree) {
    Eigen::VectorXd power(levels);
    // Levels are mapped onto -1 to 1, which keeps high powers bounded: four levels give -1, -1/3,
    // 1/3 and 1.
    for (int i = 0; i < levels; ++i) power(i) = std::pow((i + 1 - centre) / half, degree);
    orthogonalise(basis, degree - 1, power);
    basis.col(degree - 1) = power;
  }
  return basis;
}

Eigen::MatrixXd helmertBasis(int levels) {
  Eigen::MatrixXd basis = Eigen::MatrixXd::Zero(levels, levels - 1);
  for (int j = 1; j < levels; ++j) {
    // For j = 2 the scale is 1/sqrt(6) and the column is (-1, -1, 2, 0, ...) times it: sum zero,
    // length one.
    const double scale = 1.0 / std::sqrt(static_cast<double>(j) * (j + 1));
    for (int i = 0; i < j; ++i) basis(i, j - 1) = -scale;
    basis(j, j - 1) = j * scale;
  }
  return basis;
}

Eigen::MatrixXd completedBasis(const Eigen::MatrixXd& given) {
  const int levels = static_cast<int>(given.rows());
  Eigen::MatrixXd basis(levels, levels - 1);
  int taken = 0;
  for (int j = 0; j < given.cols(); ++j) basis.col(taken++) = given.col(j).normalized();
  const Eigen::MatrixXd filler = helmertBasis(levels);
  // The candidates together span every contrast, so one that the taken columns already cover can
  // be skipped and a later one fills its place.
  for (int j = 0; j < filler.cols() && taken < levels - 1; ++j) {
    Eigen::VectorXd candidate = filler.col(j);
    if (orthogonalise(basis, taken, candidate)) basis.col(taken++) = candidate;
  }
  return basis;
}

}  // namespace mibo::stats
