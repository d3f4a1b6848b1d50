#pragma once

#include <cstddef>

namespace mibo {

// The values of the header text's scrambling, shared by the build-time encoder and the decoder.
// Each character is stored shifted up by the larger of two running counters; both advance by
// the same step after every character and restart when they pass their own bounds, so the
// shift repeats only after a long cycle. Plain characters are 32-126 and 13 (shifted 30 and 31
// stand for carriage return and comma), so a stored code lies within 37-179 and is never a
// line break or a double quote; a stored comma is written as its own reserved code.
struct HeaderScramble {
  static constexpr std::size_t itemCount = 86;
  static constexpr std::size_t itemLength = 20;
  static constexpr std::size_t textLength = itemCount * itemLength;

  static constexpr int startValue = 7;
  static constexpr int step = 3;
  static constexpr int boundA = 40;
  static constexpr int restartA = 5;
  static constexpr int boundB = 53;
  static constexpr int restartB = 11;

  // Stored codes that stand for a comma, a double quote and a carriage return.
  static constexpr int storedComma = 200;
  static constexpr int storedQuote = 201;
  static constexpr int storedReturn = 202;
  // Shifted values that stand for a carriage return and a comma.
  static constexpr int shiftedReturn = 30;
  static constexpr int shiftedComma = 31;
};

// The two running counters of the scrambling.
struct HeaderCounters {
  int a = HeaderScramble::startValue;
  int b = HeaderScramble::startValue;

  int shift() const { return a > b ? a : b; }
  void advance() {
    a += HeaderScramble::step;
    if (a > HeaderScramble::boundA) a = HeaderScramble::restartA;
    b += HeaderScramble::step;
    if (b > HeaderScramble::boundB) b = HeaderScramble::restartB;
  }
};

}  // namespace mibo
