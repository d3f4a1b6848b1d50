/*
 * Checks a requested factorial design and turns it into the factor lists, cell counts and contrast
 * bases that an analysis runs on. checkDesign stops at the first rule broken and returns its
 * message. The order of its checks matters: levels are indexed by letter position only after the
 * two lengths agree, and used as divisors only after each is known to be at least 2. Factors are
 * built last, with contrastColumns checking the weights of each, and are sorted by their place
 * relative to S.
 */
#include "stats/FactorialDesign.h"

#include <cctype>
#include <cmath>
#include <string>

#include "stats/OrthogonalPolynomials.h"

namespace mibo::stats {
namespace {

// Bounds the product of all levels, S included.
constexpr long long rowLimit = 1LL << 50;
// The analysis keeps sums for every cell of the factors besides S (and the means table
// prints them): ten million cells take a few hundred megabytes, more would not be held.
constexpr long long cellLimit = 10'000'000;

char upper(char c) {
  // The cast to unsigned char is required: std::toupper is undefined for negative values other
  // than EOF.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string quoted(char letter) {
  return std::string(1, letter);
}

std::string orderedName(const char* kind, int number) {
  return std::string(kind) + " " + std::to_string(number);
}

// The contrasts given for `letter` as columns, checked to sum to 0 and to be orthogonal.
std::variant<Eigen::MatrixXd, FactorialError> contrastColumns(const FactorialRequest& request,
                                                              char letter, int levels) {
  std::vector<Eigen::VectorXd> columns;
  for (const auto& contrast : request.contrasts) {
    if (contrast.letter != letter) continue;
    // Numbers count only the contrasts on this letter, so messages match the order in which the
    // user gave them for it.
    const int number = static_cast<int>(columns.size()) + 1;
    const std::string which = "Contrast " + std::to_string(number) + " on " + quoted(letter);
    if (static_cast<int>(contrast.weights.size()) != levels) {
      return FactorialError{which + " has " + std::to_string(contrast.weights.size()) +
                            " weights: " + quoted(letter) + " has " + std::to_string(levels) +
                            " levels."};
    }
    Eigen::VectorXd w(levels);
    double sum = 0;
    double size = 0;
    for (int i = 0; i < levels; ++i) {
      w(i) = contrast.weights[i];
      // Checked before the weight enters the sums: a NaN there would make the comparisons below
      // false and pass them.
      if (!std::isfinite(w(i)))
        return FactorialError{which + " has a weight that is not a number."};
      sum += w(i);
      size += std::fabs(w(i));
    }
    // A zero column has no direction and could not be scaled to unit length.
    if (size == 0) return FactorialError{which + " has only zero weights."};
    // The tolerance is relative to the weights, so scaling a contrast does not change the verdict.
    // Weights 0.1, 0.2 and -0.3 sum to about 6e-17 in floating point, far below 1e-12 * 0.6.
    if (std::fabs(sum) > 1e-12 * size) {
      return FactorialError{which + ": the weights must sum to 0."};
    }
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const double product = w.dot(columns[j]);
      // Compares the cosine of the angle with the tolerance. (1, -1, 0) and (1, 1, -2) have
      // product 0 and pass; (1, -1, 0) and (0, 1, -1) have product -1 against norms whose product
      // is 2, and are refused. Since the columns also sum to 0, at most levels - 1 of them can be
      // accepted.
      if (std::fabs(product) > 1e-12 * w.norm() * columns[j].norm()) {
        return FactorialError{which + " is not orthogonal to contrast " + std::to_string(j + 1) +
                              " on " + quoted(letter) + "."};
      }
    }
    columns.push_back(w);
  }
  // With no contrast on the letter this has zero columns, which the caller reads as none given.
  Eigen::MatrixXd given(levels, static_cast<Eigen::Index>(columns.size()));
  for (std::size_t j = 0; j < columns.size(); ++j) given.col(j) = columns[j];
  return given;
}

}  // namespace

std::variant<FactorialDesign, FactorialError> checkDesign(const FactorialRequest& given) {
  // Letters are read in any case.
  FactorialRequest request = given;
  // Only the copy is changed. Trend and contrast letters are raised too, so that the later lookups
  // can compare characters directly.
  for (char& c : request.letters) c = upper(c);
  for (char& c : request.trend) c = upper(c);
  for (auto& contrast : request.contrasts) contrast.letter = upper(contrast.letter);
  const std::string& letters = request.letters;
  FactorialDesign design;
  if (letters.empty()) return FactorialError{"The design has no letters."};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] < 'A' || letters[i] > 'Z') {
      return FactorialError{"The design " + letters + " holds a character that is not a letter."};
    }
    // find returns the first position, so a mismatch means that the letter stood earlier in the
    // design.
    if (letters.find(letters[i]) != i) {
      if (letters[i] == 'S') {
        return FactorialError{"The design " + letters +
                              " has two S letters: there can be only one subjects factor."};
      }
      return FactorialError{"The letter " + quoted(letters[i]) + " appears twice in the design " +
                            letters + "."};
    }
  }
  if (request.levels.size() != letters.size()) {
    return FactorialError{"The design " + letters + " has " + std::to_string(letters.size()) +
                          " letters but " + std::to_string(request.levels.size()) +
                          " levels were given."};
  }
  if (request.covariates < 0 || request.continuous < 0) {
    return FactorialError{"The counts of covariates and continuous factors cannot be negative."};
  }
  const auto subjectsAt = letters.find('S');
  design.hasSubjects = subjectsAt != std::string::npos;
  // A single factor without S has no interaction beyond its main effect, so nothing would be left
  // as error.
  if (!design.hasSubjects && letters.size() < 2) {
    return FactorialError{
        "A design without S needs at least two factors: its highest "
        "interaction is the error."};
  }
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const int levels = request.levels[i];
    if (letters[i] == 'S') {
      if (levels < 2) {
        return FactorialError{"S has " + std::to_string(levels) +
                              (levels == 1 ? " subject" : " subjects") +
                              " per cell: at least 2 are needed for an error term."};
      }
      design.subjects = levels;
      continue;
    }
    if (levels < 2) {
      return FactorialError{"Factor " + quoted(letters[i]) + " has " + std::to_string(levels) +
                            (levels == 1 ? " level" : " levels") +
                            ": every factor needs at least 2."};
    }
  }
  long long rows = 1;
  for (int levels : request.levels) {
    // Dividing the limit avoids overflow in the product itself, and no level count is below 2
    // here. With rows at 2^49, a factor of 2 is still accepted and brings it to 2^50; any further
    // factor is refused.
    if (rows > rowLimit / levels) return FactorialError{"The design has too many cells."};
    rows *= levels;
  }
  design.rows = rows;
  long long cells = 1;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] == 'S') continue;
    cells *= request.levels[i];  // below rows, so no overflow
    if (cells > cellLimit) {
      return FactorialError{"The design " + letters +
                            " has more than 10,000,000 cells besides S: "
                            "too many to hold."};
    }
  }

  for (char letter : request.trend) {
    if (letter == 'S' || letters.find(letter) == std::string::npos) {
      return FactorialError{"TREND " + quoted(letter) + ": not a factor of the design " + letters +
                            "."};
    }
  }
  for (const auto& contrast : request.contrasts) {
    const char letter = contrast.letter;
    if (letter == 'S' || letters.find(letter) == std::string::npos) {
      return FactorialError{"CONTRAST " + quoted(contrast.letter) +
                            ": not a factor of the design " + letters + "."};
    }
  }

  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] == 'S') continue;
    FactorialFactor factor;
    factor.letter = letters[i];
    factor.levels = request.levels[i];
    // Only membership counts, so a letter repeated in the trend list changes nothing.
    factor.trend = request.trend.find(factor.letter) != std::string::npos;
    auto given = contrastColumns(request, factor.letter, factor.levels);
    if (auto* error = std::get_if<FactorialError>(&given)) return *error;
    const auto& columns = std::get<Eigen::MatrixXd>(given);
    factor.contrastCount = static_cast<int>(columns.cols());
    // Both would claim the columns of the same basis.
    if (factor.trend && factor.contrastCount > 0) {
      return FactorialError{"Factor " + quoted(factor.letter) +
                            " has both TREND and CONTRAST: give one of them."};
    }
    // The column order matters beyond this point: the analysis reports the first columns as the
    // linear, quadratic and further parts, or as contrasts 1, 2 and so on.
    if (factor.trend) {
      factor.basis = orthogonalPolynomials(factor.levels);
    } else if (factor.contrastCount > 0) {
      factor.basis = completedBasis(columns);
    } else {
      factor.basis = helmertBasis(factor.levels);
    }
    // For letters ASB with levels 2, 5 and 3, A is between and B within, giving 2 between cells, 3
    // within cells and 30 rows. With S first every factor is within and betweenCells stays 1;
    // without S every factor is between.
    const bool isWithin = design.hasSubjects && i > subjectsAt;
    if (isWithin) {
      // The level count is read before the factor is moved away.
      design.withinCells *= factor.levels;
      design.within.push_back(std::move(factor));
    } else {
      design.betweenCells *= factor.levels;
      design.between.push_back(std::move(factor));
    }
  }

  design.covariates = request.covariates;
  design.continuous = request.continuous;
  // Falls back to a numbered name when the list is too short or the entry is empty. Column 0
  // belongs to the dependent variable, so covariates start at 1; with 2 covariates the first
  // continuous factor is column 3.
  auto nameOf = [&](std::size_t column, const char* kind, int number) {
    if (column < request.names.size() && !request.names[column].empty())
      return request.names[column];
    return orderedName(kind, number);
  };
  for (int k = 0; k < request.covariates; ++k) {
    design.covariateLabels.push_back(nameOf(1 + k, "Covariate", k + 1));
  }
  for (int k = 0; k < request.continuous; ++k) {
    design.continuousLabels.push_back(nameOf(1 + request.covariates + k, "Continuous", k + 1));
  }
  return design;
}

}  // namespace mibo::stats
