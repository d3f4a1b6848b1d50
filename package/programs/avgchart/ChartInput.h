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

// The number of lines before where `fd` stands (the control file's END line, as the shell
// leaves it), counted from the file's start without moving it; 0 where it is no file that
// can be read so, and lines are then counted from the section.
long linesBefore(int fd);

// From the analysis section (`control` standing just after the END line of the file named
// `controlName`) to the cell means: the section read and checked to describe an analysis
// of variance, the data read from the file DATA names beside the control file or from the
// rows after the section. A problem throws formats::FormatError.
CellMeans loadCellMeans(formats::LineSource& control, const std::string& controlName,
                        const DataProgress& progress = {});

}  // namespace mibo::avgchart
