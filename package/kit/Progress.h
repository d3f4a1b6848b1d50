#pragma once

#include <chrono>
#include <string>

#include "kit/Session.h"

namespace mibo::kit {

// Progress of a long read on row 25: the rows read, and the percent of the file where its
// size is known. Shown first when the read has taken a quarter of a second, then at most
// four times a second, so that a short read shows nothing.
inline constexpr std::chrono::milliseconds progressInterval{250};

struct Progress {
  std::chrono::steady_clock::time_point last;  // the last update, or the start
  long long totalBytes = -1;                   // the file's size; -1: unknown
};

Progress startProgress(Session& session, long long totalBytes = -1);
// After each row: `bytes` is how much of the file has been read (-1: unknown). At an
// update, the keys typed meanwhile are looked at: Ctrl+C abandons (Abandoned).
void showProgress(Session& session, Progress& progress, long long rows, long long bytes = -1);
// Row 25 given back blank, when progress showed there.
void clearProgress(Session& session);

// "     Rows read: 12000   (40% of the file)".
std::string progressText(long long rows, long long bytes, long long totalBytes);

// The size of the file on a channel (-1 when it is not a file), and how much of it the
// channel has consumed (what it read ahead not counted).
long long channelSize(const Session& session, int channel);
long long channelConsumed(const Session& session, int channel);

}  // namespace mibo::kit
