#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mibo {

// The absolute folders of PATH in order. Empty, "." and other relative entries are left
// out: they name the working folder, which holds the user's files, not programs to run.
std::vector<std::string> absolutePathFolders();

// `folder`/`name` when that is a regular file this process may execute.
std::optional<std::string> executableIn(std::string folder, std::string_view name);

// The first executable `name` in the absolute folders of PATH; none for a name holding '/'.
std::optional<std::string> findOnPath(std::string_view name);

}  // namespace mibo
