#pragma once

#include <sys/types.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "mibo/handoff.h"

namespace mibo {

class SystemCalls;

using handoff::highestChannel;

enum class ChannelMode { closed, reading, writing };
enum class ChannelDevice { file, printer, null, console };

// One channel: a file (or device) open for reading or writing under a small number.
struct Channel {
  ChannelMode mode = ChannelMode::closed;
  ChannelDevice device = ChannelDevice::file;
  int fd = -1;
  pid_t printerPid = -1;  // the `lp` that a printer channel feeds
  int column = 1;         // writing: the column of the current line
  std::string buffer;     // reading: read ahead; writing: not yet written
  std::size_t bufferStart = 0;
  bool endOfFile = false;  // reading: nothing more comes from the descriptor
  bool midLine = false;    // reading: a piece of the current line was given out already
  bool gathering = false;  // writing: writes wait in `buffer` until the channel is flushed
  std::string hostPath;    // the file it names on this machine (for diagnostics and tests)
};

// The channel table. Channel numbers 1 to `highestChannel`.
struct ChannelTable {
  std::array<Channel, highestChannel + 1> channels{};
  SystemCalls* system = nullptr;  // required
  // Where CON output goes; a line end reaches it as "\n". Unset: the descriptor, CR LF.
  std::function<void(std::string_view)> consoleWriter;
};

// Opens an existing file, positioned at its first line. Throws Failure (the channel stays
// closed) when it does not exist, is a directory or unreadable, the name is not valid, or
// the channel is open.
void openForReading(ChannelTable& table, std::string_view name, int channel);
// Creates or empties the file, or opens the device (PRN, LPT1-3, NUL, CON, any case, colon
// optional). Throws Failure as above.
void openForWriting(ChannelTable& table, std::string_view name, int channel);
// The next line without its end (CR LF, LF, or none at the end). Throws Failure when no
// line is left; the channel stays open.
std::string readLine(ChannelTable& table, int channel);
// The same into `line`, whose storage is used again (no allocation per line in a loop).
void readLine(ChannelTable& table, int channel, std::string& line);
// The next piece of the current line, at most `most` bytes (at least 2), into `piece`: true
// when it ends the line (its line end read, or the end of the file), false when more of the
// line follows. A line of any length costs no more memory than its pieces. Throws Failure
// when no line is left; the channel stays open.
bool readLinePiece(ChannelTable& table, int channel, std::string& piece, std::size_t most);
// A run of whole lines from the read-ahead, each with its line end as the file has it (LF or
// CR LF), taken from the channel: true with at least one line, reading as needed. False, with
// nothing taken, when the next line is not whole there (longer than two reads, or the last one
// without a line end), a piece of the current line was given out, or no line is left; then
// readLinePiece goes on. `run` stays valid until the channel is used again.
bool readLineRun(ChannelTable& table, int channel, std::string_view& run);
// The next line when it names a file: a line longer than any name the host allows is cut
// after that length (and so stays too long to be a valid file name); the rest is skipped.
std::string readNameLine(ChannelTable& table, int channel);
// Reads past the next line as readLine does, without keeping it (lines of any length cost
// no copy). After a read error the part of the line read so far is gone.
void skipLine(ChannelTable& table, int channel);
bool atEnd(ChannelTable& table, int channel);
void writeText(ChannelTable& table, int channel, std::string_view text);
void writeLine(ChannelTable& table, int channel, std::string_view text);  // text, CR LF
// Spaces up to `column` of the current line; past it: a line end and that column.
void tabTo(ChannelTable& table, int channel, int column);
// From now on the channel's writes wait, gathered, until flushWrites (or a settle) sends them
// in one write; 64 KiB gathered go out on their own. The console device writes as it goes.
void gatherWrites(ChannelTable& table, int channel);
// Sends what the channel gathered and ends the gathering. Throws Failure on a write error,
// as writeText does (what was gathered is gone then).
void flushWrites(ChannelTable& table, int channel);
// Closes each listed channel that is open, first sending what it gathered; never fails.
void closeChannels(ChannelTable& table, std::span<const int> channels);
void closeChannels(ChannelTable& table, std::initializer_list<int> channels);
// Before a hand-off: read-ahead given back with a seek, gathered writes sent, so that every
// descriptor stands exactly at its channel's position. Throws Failure on a write error.
void settleChannels(ChannelTable& table);
bool isOpen(const ChannelTable& table, int channel);

}  // namespace mibo
