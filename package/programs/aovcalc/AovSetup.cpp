/*
 * Turns a control file's section into a checked design and answers questions about it.
 * readAovSetup reads the section, refuses it at the first problem, copies its fields into a
 * request and has that checked; dataPathOf and columnLabel then work on the finished setup.
 */
#include "AovSetup.h"

#include <filesystem>
#include <string>
#include <utility>
#include <variant>

namespace mibo::aovcalc {
namespace {

[[noreturn]] void refuse(const std::string& file, long line, int column, std::string message) {
  throw formats::FormatError({file, line, column, std::move(message)});
}

// Counts the problems beyond the one reported: 3 gives " (2 more problems in the section)", 1
// gives nothing.
std::string moreProblems(std::size_t count) {
  if (count <= 1) return "";
  const std::size_t more = count - 1;
  return " (" + std::to_string(more) + (more == 1 ? " more problem" : " more problems") +
         " in the section)";
}

}  // namespace

AovSetup readAovSetup(formats::LineSource& source) {
  // Taken before the section is read, since reading moves the source on; endLine + 1 is then the
  // section's first line.
  const long endLine = source.lineNumber();
  formats::SectionReading reading = formats::readControlSection(source);
  AovSetup setup;
  setup.controlFile = source.name();
  if (!reading.problems.empty()) {
    const formats::Problem& first = reading.problems.front();
    refuse(first.file, first.line, first.column,
           first.message + moreProblems(reading.problems.size()));
  }
  setup.section = std::move(reading.section);
  const formats::ControlSection& section = setup.section;
  if (section.kind != formats::AnalysisKind::anova) {
    refuse(setup.controlFile, endLine + 1, 0,
           "the section describes a regression or dummy coding, not an analysis of variance "
           "(ANALYSIS ANOVA)");
  }
  setup.request.letters = section.design;
  setup.request.levels = section.levels;
  setup.request.covariates = section.covariates;
  setup.request.continuous = section.continuous;
  setup.request.names = section.names;
  setup.request.trend = section.trend;
  for (const formats::Contrast& contrast : section.contrasts) {
    setup.request.contrasts.push_back({contrast.letter, contrast.weights});
  }
  auto checked = stats::checkDesign(setup.request);
  if (const auto* error = std::get_if<stats::FactorialError>(&checked)) {
    refuse(setup.controlFile, 0, 0, error->message);
  }
  setup.design = std::get<stats::FactorialDesign>(std::move(checked));
  return setup;
}

// "x.dat" named in "runs/a.ctl" gives "runs/x.dat". A control file named without a directory
// leaves the data name relative to the working directory.
std::string dataPathOf(const AovSetup& setup) {
  if (setup.section.dataFollows) return "";
  const std::filesystem::path data(setup.section.dataName);
  if (data.is_absolute()) return setup.section.dataName;
  return (std::filesystem::path(setup.controlFile).parent_path() / data).string();
}

// Columns count from 1: the dependent variable, the covariates, then the continuous factors. With
// 2 covariates and no names, column 3 is "Covariate 2" and column 4 is "Continuous 1", from 4 - 1
// - 2.
std::string columnLabel(const AovSetup& setup, int column) {
  const auto& names = setup.section.names;
  if (column >= 1 && column <= static_cast<int>(names.size())) return names[column - 1];
  if (column == 1) return "column 1";
  const int covariates = setup.design.covariates;
  if (column - 1 <= covariates) return "Covariate " + std::to_string(column - 1);
  return "Continuous " + std::to_string(column - 1 - covariates);
}

}  // namespace mibo::aovcalc
