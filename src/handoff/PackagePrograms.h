#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mibo/handoff.h"

namespace mibo {

// The package's programs, by the names under which they are found.
inline constexpr std::string_view aovcalcProgram = "AOVCALC.EXE";
inline constexpr std::string_view avgchartProgram = "AVGCHART.EXE";
inline constexpr std::string_view scatterProgram = "SCATTER.EXE";
inline constexpr std::string_view regr4Program = "REGR4.EXE";
inline constexpr std::string_view regr8Program = "REGR8.EXE";
inline constexpr std::string_view indvarsProgram = "INDVARS.EXE";
inline constexpr std::string_view contingProgram = "CONTING.EXE";
inline constexpr std::string_view miscstatProgram = "MISCSTAT.EXE";
inline constexpr std::string_view prepareProgram = "PREPARE.EXE";
inline constexpr std::string_view entryProgram = "ENTRY.EXE";
using handoff::shellProgram;

// Where a program of the package is: first the folder of the running `mibo`, then the
// installation's package folder (../libexec/mibo from it), then the absolute folders of PATH.
// Empty optional when no executable file of that exact name is found.
std::optional<std::string> findPackageProgram(std::string_view name);
// Why findPackageProgram found nothing, as one line naming the program: "NAME is not
// executable" when a file of that name lies in one of the folders, else "NAME was not found
// beside mibo, in ../libexec/mibo or on PATH".
std::string missingProgramLine(std::string_view name);

}  // namespace mibo
