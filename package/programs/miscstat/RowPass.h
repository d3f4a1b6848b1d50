#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "formats/DataReader.h"
#include "formats/LineSource.h"

namespace mibo::miscstat {

// Told after each row: the rows read so far and the bytes of the file consumed.
using ProgressHook = std::function<void(long rows, std::uint64_t bytes)>;

// Reads every row of the data once, handing each to `row`. A problem in the file throws
// formats::FormatError naming its line and column; so does a file with no data rows.
// Gives back the number of rows read.
long readEveryRow(formats::LineSource& source, formats::DataReader& reader,
                  const ProgressHook& progress, const std::function<void()>& row);

// The columns of a row as the reader holds them, counted from 1.
inline double valueAt(const formats::DataReader& reader, int column) {
  return reader.values()[static_cast<std::size_t>(column - 1)];
}
inline bool missingAt(const formats::DataReader& reader, int column) {
  return reader.isMissing(static_cast<std::size_t>(column - 1));
}
inline std::string_view textAt(const formats::DataReader& reader, int column) {
  return reader.text(static_cast<std::size_t>(column - 1));
}

}  // namespace mibo::miscstat
