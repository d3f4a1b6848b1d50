#pragma once

#include "AovSetup.h"
#include "formats/ReportWriter.h"
#include "stats/FactorialResult.h"

namespace mibo::aovcalc {

// Significant digits of every figure of the report.
inline constexpr int reportDigits = 10;

// The report of an analysis, after the header the shell wrote: the design as understood, the
// cell and marginal means with n and SD, the analysis table stratum by stratum (trend and
// contrast parts under the term they split), R squared and the residual SD where there is one
// stratum, the regression on the covariates and the adjusted means where the design has no
// within factor, and the notes. Each major part starts on a new page.
void writeAovReport(const AovSetup& setup, const stats::FactorialResult& result,
                    formats::ReportWriter& report);

// Whether the means can be plotted: the design has a factor besides S.
bool meansCanBePlotted(const AovSetup& setup);

}  // namespace mibo::aovcalc
