#pragma once

#include <string_view>

#include "RegressionRun.h"
#include "formats/ReportWriter.h"

namespace mibo::regr {

// The report of a hierarchical regression after the header the shell wrote: the rows read and
// used, the means, SDs and correlations of the variables used, a part for each step (what
// entered, the fit, its change, the analysis of variance, the coefficients) and a summary of
// the steps, each major part on a new page. `dataText` names where the rows came from.
template <typename T>
void writeRegressionReport(formats::ReportWriter& out, const RegressionResult<T>& result,
                           std::string_view dataText);

extern template void writeRegressionReport<float>(formats::ReportWriter&,
                                                  const RegressionResult<float>&, std::string_view);
extern template void writeRegressionReport<double>(formats::ReportWriter&,
                                                   const RegressionResult<double>&,
                                                   std::string_view);

}  // namespace mibo::regr
