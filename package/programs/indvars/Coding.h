#pragma once

#include <cstddef>
#include <vector>

#include "formats/ControlSection.h"

namespace mibo::indvars {

// The codes of k categories (ascending) under a scheme: k rows of k - 1 codes.
// DUMMY: indicators, the last category all zeros; EFFECT: indicators, the last category -1 in
// each; ORTHOGONAL: the orthogonal polynomials of the categories' ranks, each of unit length,
// the linear one rising and every one with a positive leading term.
std::vector<std::vector<double>> codesOf(formats::CodeScheme scheme, std::size_t categories);

}  // namespace mibo::indvars
