#pragma once

#include <string>

#include "formats/ControlSection.h"
#include "formats/LineSource.h"
#include "stats/FactorialDesign.h"

namespace mibo::aovcalc {

// The analysis a control file's section asks for: the section as read, the design for the
// factorial analysis, and the design checked.
struct AovSetup {
  std::string controlFile;  // as named, for the messages
  formats::ControlSection section;
  stats::FactorialRequest request;
  stats::FactorialDesign design;
};

// Reads the analysis section from where `source` stands (just after the END line). The first
// problem of the section, a section of another kind of analysis, or a design the analysis
// cannot take throws formats::FormatError naming the control file and the line.
AovSetup readAovSetup(formats::LineSource& source);

// Where the data file the section names is: beside the control file unless its name says
// where it is. Empty when the rows follow the section.
std::string dataPathOf(const AovSetup& setup);

// The label of a row's column: its NAMES name, or "Covariate 1", "Continuous 1" as the
// analysis labels them; the dependent variable is "column 1" without a name.
std::string columnLabel(const AovSetup& setup, int column);

}  // namespace mibo::aovcalc
