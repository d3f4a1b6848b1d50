#pragma once

#include <string>

namespace mibo {

struct ClockReading {
  int year = 1990, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The time of day: the local clock, or a fixed one in tests.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockReading now() = 0;
};

Clock& localClock();

std::string currentDate(Clock& clock);  // mm-dd-yyyy
std::string currentTime(Clock& clock);  // hh:mm:ss, 00-23

}  // namespace mibo
