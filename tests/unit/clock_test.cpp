/*
 * Checks that dates and times are formatted with fixed widths from a clock that returns a given
 * reading, and that the local clock gives a believable one.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace mibo {
namespace {

class SetClock : public Clock {
 public:
  explicit SetClock(ClockReading reading) : reading_(reading) {}
  ClockReading now() override { return reading_; }

 private:
  ClockReading reading_;
};

TEST(Clock, DateAndTimeHaveFixedWidths) {
  struct Case {
    ClockReading reading;
    const char* date;
    const char* time;
  };
  // Readings are year, month, day, hour, minute, second; 3 and 7 come out as 03 and 07.
  const Case cases[] = {
      {{1994, 3, 7, 14, 5, 9}, "03-07-1994", "14:05:09"},
      {{2026, 12, 31, 0, 0, 0}, "12-31-2026", "00:00:00"},
      {{1999, 1, 1, 23, 59, 59}, "01-01-1999", "23:59:59"},
  };
  for (const Case& c : cases) {
    SetClock clock(c.reading);
    EXPECT_EQ(currentDate(clock), c.date);
    EXPECT_EQ(currentTime(clock), c.time);
  }
}

TEST(Clock, TheLocalClockGivesAPlausibleReading) {
  ClockReading now = localClock().now();
  // A loose bound, because the real time differs at every run.
  EXPECT_GE(now.year, 2000);
  EXPECT_EQ(currentDate(localClock()).size(), 10u);
  EXPECT_EQ(currentTime(localClock()).size(), 8u);
}

}  // namespace
}  // namespace mibo
