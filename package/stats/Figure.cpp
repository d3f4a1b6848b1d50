/*
 * Gives the fixed wording for each reason a figure is undefined; the views refer to string
 * literals, so they stay valid for the whole run.
 */
#include "stats/Figure.h"

namespace mibo::stats {

std::string_view whyText(Why why) {
  switch (why) {
    case Why::none:
      return "";
    case Why::tooFewValues:
      return "too few values";
    case Why::noVariation:
      return "no variation";
    case Why::noResidualDf:
      return "no degrees of freedom left for error";
    case Why::aliased:
      return "explained by the columns before it";
    case Why::outOfDomain:
      return "argument out of range";
    case Why::notFinite:
      return "not a finite number";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

}  // namespace mibo::stats
