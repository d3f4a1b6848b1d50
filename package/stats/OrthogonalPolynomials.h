#pragma once

#include <Eigen/Dense>

namespace mibo::stats {

// Orthonormal bases of the contrasts of a factor with `levels` levels: levels x (levels - 1)
// matrices whose columns are orthonormal and orthogonal to the constant.

// The polynomial parts for equally spaced levels: linear, quadratic, ... each column of
// unit length with a positive leading coefficient.
Eigen::MatrixXd orthogonalPolynomials(int levels);

// Helmert contrasts scaled to unit length: column j sets level j + 1 against those before.
Eigen::MatrixXd helmertBasis(int levels);

// The given contrast columns scaled to unit length, followed by an orthonormal completion.
// The given columns must be orthogonal to each other and to the constant.
Eigen::MatrixXd completedBasis(const Eigen::MatrixXd& given);

}  // namespace mibo::stats
