#pragma once

#include <string>

#include "CellMeans.h"
#include "formats/LineSource.h"

namespace mibo::avgchart {

// A file name beside the control file: `name` in the control file's folder, or `name` as it
// is when it is absolute.
std::string besideControl(const std::string& controlName, const std::string& name);

// The picture's name: the control file's with its extension (if any) replaced by ".SVG".
std::string svgNameFor(const std::string& controlName);

// The number of the control file's END line, read from its start; 0 when it cannot be read,
// so that lines are then counted from the section.
long endLineOf(const std::string& controlName);

// From the analysis section (`control` standing just after the END line of the file named
// `controlName`) to the cell means: the section read and checked to describe an analysis
// of variance, the data read from the file DATA names beside the control file or from the
// rows after the section. A problem throws formats::FormatError.
CellMeans loadCellMeans(formats::LineSource& control, const std::string& controlName,
                        const DataProgress& progress = {});

}  // namespace mibo::avgchart
