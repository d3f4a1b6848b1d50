/*
 * Shows on row 25 how far a long read has come. startProgress notes the time, showProgress redraws
 * at most once per interval and sets row25Used, and clearProgress goes by that mark to blank the
 * row only if something was shown. channelSize and channelConsumed give the byte counts, or -1
 * when they cannot be known.
 */
#include "kit/Progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include "kit/WatchedKeyboard.h"

namespace mibo::kit {

namespace {

// Writes row 25 and puts the cursor back where it was; the terminal is told at once, as no
// key read comes to flush it during the work.
void writeRow25(Session& session, std::string text) {
  Screen& screen = session.console.screen;
  const int row = screen.row;
  const int column = screen.column;
  const bool pastEnd = screen.pastEnd;
  // Padded or cut to the full width, so a shorter text leaves nothing of the former one and an
  // empty one blanks the row.
  text.resize(screenColumns, ' ');
  moveCursor(session.console, screenRows, 1);
  printText(session.console, text);
  moveCursor(session.console, row, column);
  // moveCursor is given only row and column, so pastEnd is put back separately, after the move and
  // before the flush.
  screen.pastEnd = pastEnd;
  if (session.console.display != nullptr) session.console.display->flush(screen);
}

const Channel* channelAt(const Session& session, int channel) {
  if (channel < 1 || channel > highestChannel) return nullptr;
  const Channel& entry = session.channels.channels[static_cast<std::size_t>(channel)];
  return entry.mode == ChannelMode::closed ? nullptr : &entry;
}

}  // namespace

std::string progressText(long long rows, long long bytes, long long totalBytes) {
  std::string text = "     Rows read: " + std::to_string(rows);
  if (bytes >= 0 && totalBytes > 0) {
    // 400 of 1000 bytes gives 40; 2 of 3 gives 66, as the division drops the rest. A file that
    // grew past its first size stays at 100.
    const long long percent = bytes >= totalBytes ? 100 : bytes * 100 / totalBytes;
    text += "   (" + std::to_string(percent) + "% of the file)";
  }
  return text;
}

Progress startProgress(Session& session, long long totalBytes) {
  return Progress{session.now(), totalBytes};
}

void showProgress(Session& session, Progress& progress, long long rows, long long bytes) {
  const auto now = session.now();
  if (now - progress.last < progressInterval) return;
  progress.last = now;
  if (session.keys != nullptr) session.keys->watch();
  writeRow25(session, progressText(rows, bytes, progress.totalBytes));
  session.row25Used = true;
}

void clearProgress(Session& session) {
  if (!session.row25Used) return;
  writeRow25(session, "");
  session.row25Used = false;
}

long long channelSize(const Session& session, int channel) {
  const Channel* entry = channelAt(session, channel);
  struct stat status {};
  if (entry == nullptr || ::fstat(entry->fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return static_cast<long long>(status.st_size);
}

long long channelConsumed(const Session& session, int channel) {
  const Channel* entry = channelAt(session, channel);
  if (entry == nullptr) return -1;
  const off_t at = ::lseek(entry->fd, 0, SEEK_CUR);
  if (at < 0) return -1;
  // The descriptor stands past what was read ahead. At 8192, with a buffer of 4096 bytes used up
  // to 1000, 3096 are waiting and 5096 are consumed.
  return static_cast<long long>(at) -
         static_cast<long long>(entry->buffer.size() - entry->bufferStart);
}

}  // namespace mibo::kit
