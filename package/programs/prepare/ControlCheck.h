#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ControlSection.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace mibo::prepare {

// The lines of a data file named by a control file; none when it cannot be read.
using DataOpener = std::function<std::unique_ptr<formats::LineSource>(const std::string& name)>;

// Row problems listed for one data file; reading stops after them.
inline constexpr std::size_t listedRowProblems = 10;

// How the rows of a data file fit the section that names it.
struct DataFit {
  long rows = 0;    // rows read
  long needed = 0;  // rows the design needs (analysis of variance); 0: any number from 1
  std::vector<formats::Problem> problems;
};

// Reads every row of `data` by the section's layout (values per row, SKIP, MISSING): each
// row that is not a row is a problem, up to listedRowProblems; an analysis of variance needs
// exactly the rows of its design (the product of its levels), any other at least one. The
// section must be one read without problems.
DataFit checkDataFit(formats::LineSource& data, const formats::ControlSection& section);

// What is wrong with line 1 as the output's name; empty when it is usable.
std::string outputTargetProblem(std::string_view line);

// Every problem of a control file, in the order of the file: line 1, the END line, the
// analysis section, then the data (the rows after DATA, or the file it names, opened by
// `open`) where the section itself has none.
std::vector<formats::Problem> checkControlFile(formats::LineSource& control,
                                               const DataOpener& open);

}  // namespace mibo::prepare
