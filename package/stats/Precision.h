#pragma once

namespace mibo::stats {

// The accumulation type behind a number type: double is accumulated in extended precision,
// which costs nothing in memory (the models are small) and keeps digits on hard data.
template <typename T>
struct Accumulation {
  using type = T;
};
template <>
struct Accumulation<double> {
  using type = long double;
};

template <typename T>
using AccumulationOf = typename Accumulation<T>::type;

// Significant digits a report prints for a program's number type.
template <typename T>
constexpr int reportDigits() {
  return sizeof(T) <= sizeof(float) ? 7 : 10;
}

}  // namespace mibo::stats
