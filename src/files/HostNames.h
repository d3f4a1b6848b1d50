#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mibo {

enum class DeviceName { none, printer, null, console };

// PRN, LPT1-LPT3, NUL, CON in any case, with or without a trailing colon.
DeviceName deviceName(std::string_view name);

// The host path a typed name denotes: "\" and "/" both separate directories; a drive
// letter and colon name the one file system ("C:\DATA\X.CTL" is "/DATA/X.CTL", "C:X.CTL"
// is "X.CTL"). Empty optional when the name is not valid (empty, or holding a NUL).
std::optional<std::string> hostPath(std::string_view name);

// The entry a host path refers to: itself when it exists; else the one entry of its
// directory that matches when case is ignored; else itself (for creating). Empty optional
// when two or more entries match by case only and none exactly.
std::optional<std::string> resolveCase(const std::string& path);

}  // namespace mibo
