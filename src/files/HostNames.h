#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SystemCalls.h"

namespace mibo {

enum class DeviceName { none, printer, null, console };

// PRN, LPT1-LPT3, NUL, CON in any case, with or without a trailing colon, blanks around
// the name left out.
DeviceName deviceName(std::string_view name);

// The host path a typed name denotes: "\" and "/" both separate directories; a drive
// letter and colon name the one file system ("C:\DATA\X.CTL" is "/DATA/X.CTL", "C:X.CTL"
// is "X.CTL"). Blanks before and after the name are dropped. Empty optional when the name
// is not valid: empty, blanks only, holding a NUL, longer than the host allows for a path
// (`longestHostPath`) or for one of its parts.
std::optional<std::string> hostPath(std::string_view name);

inline constexpr std::size_t longestHostPath = 4095;  // bytes, without the ending NUL
inline constexpr std::size_t longestHostPart = 255;

// The entry a host path refers to: itself when it exists; else the one entry of its
// directory that matches when case is ignored; else itself (for creating). Empty optional
// when two or more entries match by case only and none exactly.
std::optional<std::string> resolveCase(const std::string& path,
                                       SystemCalls& system = realSystemCalls());

// A typed name that is not a device, resolved once: the host path, then its letter case
// (hostPath, then resolveCase). Empty optional when the name is not valid or matches
// several entries by case only.
std::optional<std::string> resolvedHostPath(std::string_view name,
                                            SystemCalls& system = realSystemCalls());

}  // namespace mibo
