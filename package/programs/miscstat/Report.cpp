/*
 * Writes the header, then finds the chosen analysis in a table of functions and hands it the data
 * reader and the report.
 */
#include "Report.h"

#include <array>

#include "ReportHeader.h"
#include "Sections.h"

namespace mibo::miscstat {

namespace {

using Section = Problems (*)(const Request&, formats::LineSource&, formats::DataReader&,
                             const ProgressHook&, formats::ReportWriter&);

// Indexed by the menu's numbers, from 1.
constexpr std::array<Section, 5> sections = {writeDescriptives, writeCorrelations, writeGroupTest,
                                             writePairedTest, writeFrequencies};

}  // namespace

std::vector<std::string> writeReport(const Request& request, const HeaderFacts& facts,
                                     formats::LineSource& source, formats::ReportWriter& report,
                                     const ProgressHook& progress) {
  writeHeader(report, facts);
  formats::DataReader reader(source, request.layout);
  // The table has to keep the order of the numbers in Analysis: groupTest, 3, takes index 2. A
  // number outside 1 to 5 makes at() throw, 0 included, since it wraps to a huge index.
  const auto section = sections.at(static_cast<std::size_t>(request.analysis) - 1);
  return section(request, source, reader, progress, report);
}

}  // namespace mibo::miscstat
