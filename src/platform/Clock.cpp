/*
 * Reads the local time and formats it as fixed-width text. Each formatter calls now() once, so the
 * fields of one text share an instant, while a date and a time asked for separately may straddle
 * midnight.
 */
#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

namespace mibo {

namespace {

class LocalClock : public Clock {
 public:
  ClockReading now() override {
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    // A failed conversion yields the default reading, 1990-01-01 00:00:00.
    if (localtime_r(&seconds, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
  }
};

// Two digits, or the low two when a reading is out of range; keeps the widths fixed.
int twoDigits(int value) {
  // The remainder keeps the sign, hence the added 100: -5 gives 95, 123 gives 23.
  return ((value % 100) + 100) % 100;
}

}  // namespace

Clock& localClock() {
  static LocalClock clock;
  return clock;
}

std::string currentDate(Clock& clock) {
  ClockReading now = clock.now();
  char text[16];
  int year = ((now.year % 10000) + 10000) % 10000;
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", twoDigits(now.month), twoDigits(now.day),
                year);
  return text;
}

std::string currentTime(Clock& clock) {
  ClockReading now = clock.now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", twoDigits(now.hour), twoDigits(now.minute),
                twoDigits(now.second));
  return text;
}

}  // namespace mibo
