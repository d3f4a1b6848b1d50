#pragma once

#include <cmath>
#include <string_view>

namespace mibo::stats {

// Why a figure has no value. A report shows "undefined" in its place and the reason in a note.
enum class Why {
  none,          // the figure is defined
  tooFewValues,  // not enough observations for it
  noVariation,   // every value the same, so there is nothing to scale by
  noResidualDf,  // the model uses every degree of freedom
  aliased,       // the column is explained by the columns before it
  outOfDomain,   // an argument outside the function's domain
  notFinite,     // the arithmetic overflowed or a value given was not a number
};

std::string_view whyText(Why why);

// A computed value or the reason it has none; `value` is meaningless unless `defined()`.
template <typename T>
struct Figure {
  T value{};
  Why why = Why::none;

  bool defined() const { return why == Why::none; }
};

template <typename T>
Figure<T> undefinedFigure(Why why) {
  return Figure<T>{T{}, why};
}

// `value` in the number type T, or undefined (Why::notFinite) when it overflowed or is not a
// number there.
template <typename T, typename Wide>
Figure<T> finiteFigure(Wide value) {
  const T v = static_cast<T>(value);
  if (!std::isfinite(v)) return undefinedFigure<T>(Why::notFinite);
  return Figure<T>{v};
}

}  // namespace mibo::stats
