#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mibo/package.h"

namespace mibo::kit {

// Where `mibo` is looked for, in order: the folder that holds the program, `../../bin` from
// there (an installation keeps the programs in PREFIX/libexec/mibo and mibo in PREFIX/bin),
// then the folders of `path` (the PATH value) that are absolute. A relative folder would be
// looked up in the working folder, which holds the user's files, not the package.
std::vector<std::string> shellFolders(std::string_view programFolder, std::string_view path);

// The first executable file named `mibo` in those folders.
std::optional<std::string> findShell();

// Replaces the program by `mibo` with `block` on descriptor 100 and no other descriptor above
// 2. Returns only when that fails, with the reason in plain words.
std::string execShell(const package::Block& block);

}  // namespace mibo::kit
