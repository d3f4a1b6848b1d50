#pragma once

#include <Eigen/Dense>
#include <string>
#include <variant>
#include <vector>

namespace mibo::stats {

// Weights of one contrast on a design letter, one per level; they need not be scaled.
struct FactorialContrast {
  char letter = 0;
  std::vector<double> weights;
};

// A design as the user gives it. `letters` holds one letter per factor and S for subjects:
// letters before S are between factors, letters after it within (repeated) factors; without
// S there is one value per cell and the highest interaction is the error. `levels` holds one
// count per letter (for S: subjects per between cell). `names` optionally labels the columns
// of a row: the dependent variable, then the covariates, then the continuous factors.
struct FactorialRequest {
  std::string letters{};
  std::vector<int> levels{};
  int covariates = 0;
  int continuous = 0;
  std::vector<std::string> names{};
  std::string trend{};
  std::vector<FactorialContrast> contrasts{};
};

struct FactorialError {
  std::string message;
};

// One factor with the orthonormal basis of its contrasts (levels x levels - 1): the
// polynomial parts for a trend letter, the scaled contrasts and their completion for a letter
// with contrasts, Helmert contrasts otherwise.
struct FactorialFactor {
  char letter = 0;
  int levels = 0;
  Eigen::MatrixXd basis;
  bool trend = false;
  int contrastCount = 0;
};

struct FactorialDesign {
  std::vector<FactorialFactor> between;
  std::vector<FactorialFactor> within;
  bool hasSubjects = false;
  int subjects = 1;  // per between cell; 1 without S
  int covariates = 0;
  int continuous = 0;
  std::vector<std::string> covariateLabels;
  std::vector<std::string> continuousLabels;
  long long betweenCells = 1;
  long long withinCells = 1;
  long long rows = 0;
};

// The values in each row: the dependent variable, the covariates, the continuous factors.
inline int rowWidth(const FactorialDesign& design) {
  return 1 + design.covariates + design.continuous;
}

// Checks the design and builds the bases of its factors; a bad design is an error record
// with a plain message.
std::variant<FactorialDesign, FactorialError> checkDesign(const FactorialRequest& request);

}  // namespace mibo::stats
