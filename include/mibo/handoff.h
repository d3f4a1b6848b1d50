// mibo/handoff.h: the hand-off contract between the shell and the package programs.
//
// Header-only, C++17, no dependency beyond the standard library. Both sides of a hand-off
// take from here the descriptors, the channel numbers, the block's wire format and limits,
// and the order in which a program is looked for. docs/handoff.md describes the protocol
// byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mibo::handoff {

// The block travels on this descriptor; channel n on blockDescriptor + n.
inline constexpr int blockDescriptor = 100;
inline constexpr int highestChannel = 21;

constexpr int channelDescriptor(int channel) {
  return blockDescriptor + channel;
}

// The channels by what they carry.
// The control file of an analysis; the output under review, and the control file of a plot.
inline constexpr int controlChannel = 1;
// The control file being created; the data file of a crosstabulation.
inline constexpr int newControlFileChannel = 2;
inline constexpr int crosstabDataChannel = 2;
// The output of an analysis.
inline constexpr int outputChannel = 3;
// The help file being read.
inline constexpr int helpChannel = 5;
// The data file being stored.
inline constexpr int dataStorageChannel = 21;

// The channels an abandoned action leaves behind and the failure path releases: the two of
// the analyses first, then those of the other actions.
inline constexpr std::array<int, 5> abandonedChannels{
    controlChannel, outputChannel, newControlFileChannel, helpChannel, dataStorageChannel};

// The block's wire format: firstLine LF; for each slot in slotNames' order "NAME LENGTH" LF,
// the value's bytes, LF; then, optionally, "console FG BG BORDER ROW COLUMN" LF.
inline constexpr std::string_view firstLine = "MIBO HANDOFF 1";
inline constexpr std::array<std::string_view, 5> slotNames{"controlName", "dataName", "outputName",
                                                           "reservedSlot", "packageTitle"};
inline constexpr std::string_view consoleWord = "console";

// The console line's five numbers in order, each with its range.
struct ConsoleRange {
  int lowest;
  int highest;
};
inline constexpr std::array<ConsoleRange, 5> consoleRanges{{
    {0, 15},  // foreground colour
    {0, 15},  // background colour
    {0, 15},  // border colour
    {1, 25},  // cursor row
    {1, 80},  // cursor column
}};

inline constexpr std::size_t largestBlock = 64 * 1024;

// `dataName` holding this after an analysis: the means of the analysis can be plotted.
inline constexpr std::string_view plotMarker = "%%%%%%%%%%";

// The shell's name, under which a package program starts it again.
inline constexpr std::string_view shellProgram = "mibo";

// Where a program is looked for, in this order: the folder of the running program; the
// installation's other folder, relative to that one; the absolute folders of PATH (empty,
// "." and other relative entries left out). Installed, mibo lies in PREFIX/bin and the
// package's programs in PREFIX/libexec/mibo.
inline constexpr std::string_view packageFolderFromShell = "../libexec/mibo";
inline constexpr std::string_view shellFolderFromPackage = "../../bin";

}  // namespace mibo::handoff
