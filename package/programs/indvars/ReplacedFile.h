#pragma once

#include <functional>
#include <string>

#include "formats/ByteSink.h"

namespace mibo::indvars {

// Writes a file under a temporary name beside `target` and renames it over the target only
// when everything is written and on the disk; on any failure the temporary file is removed,
// the target is left as it was, and the failure goes on (formats::WriteError for a write).
void writeReplacing(const std::string& target,
                    const std::function<void(formats::ByteSink&)>& write);

// Whether `path` names the file open on `fd` (the same device and inode), however spelt.
bool namesOpenFile(const std::string& path, int fd);

}  // namespace mibo::indvars
