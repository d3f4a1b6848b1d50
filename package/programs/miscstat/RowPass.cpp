/*
 * Drives the reader to its end, running the row handler before the progress hook, and turns a pass
 * without rows into a FormatError that points at no line.
 */
#include "RowPass.h"

#include "formats/Problem.h"

namespace mibo::miscstat {

long readEveryRow(formats::LineSource& source, formats::DataReader& reader,
                  const ProgressHook& progress, const std::function<void()>& row) {
  while (reader.next()) {
    row();
    if (progress) progress(reader.rowsRead(), source.bytesConsumed());
  }
  if (reader.rowsRead() == 0) {
    throw formats::FormatError(
        {source.name(), 0, 0, "the file holds no data rows after the lines skipped"});
  }
  return reader.rowsRead();
}

}  // namespace mibo::miscstat
