#pragma once

namespace mibo::stats {

// The accumulation type behind a number type: each is accumulated in the next wider type,
// which costs nothing in memory (the models are small) and keeps digits on hard data; the
// values taken in and the results given out keep the number type.
template <typename T>
struct Accumulation {
  using type = T;
};
template <>
struct Accumulation<float> {
  using type = double;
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
