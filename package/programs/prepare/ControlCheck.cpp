/*
 * Checks a control file in stages and gathers the problems found on the way. A header that cannot
 * be read ends the check, while a bad output name does not. A section with problems keeps the data
 * from being read, since the layout of the rows comes from that section. The rows are then taken
 * from the rest of the control file or from the file it names, and counted against the design.
 */
#include "prepare/ControlCheck.h"

#include "files/HostNames.h"
#include "formats/ControlHeader.h"
#include "formats/DataReader.h"

namespace mibo::prepare {

namespace {

std::string designText(const formats::ControlSection& section) {
  std::string text = "the design " + section.design + " with levels";
  for (int level : section.levels) text += " " + std::to_string(level);
  return text;
}

std::string rowsText(long rows) {
  return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

}  // namespace

DataFit checkDataFit(formats::LineSource& data, const formats::ControlSection& section) {
  DataFit fit;
  if (section.kind == formats::AnalysisKind::anova) {
    // The product starts from 1, so levels 2, 3 and 4 need 24 rows; the other kinds leave needed
    // at 0.
    fit.needed = 1;
    for (int level : section.levels) fit.needed *= level;
  }
  formats::DataReader reader(data, formats::dataLayoutOf(section));
  for (;;) {
    try {
      if (!reader.next()) break;
    } catch (const formats::FormatError& error) {
      // A row that throws is listed but not counted in fit.rows, and reading goes on until the
      // list is full.
      fit.problems.push_back(error.problem());
      if (fit.problems.size() == listedRowProblems) return fit;
      // A failed read is told from a bad row only by how its message begins, so this text must
      // stay the same as the one thrown.
      if (error.problem().message.rfind("the file could not be read", 0) == 0) return fit;
      continue;
    }
    ++fit.rows;
    // Equal, not greater: with 24 rows needed, row 25 reports the surplus once and the rows after
    // it are only counted.
    if (fit.needed > 0 && fit.rows == fit.needed + 1) {
      fit.problems.push_back(
          {data.name(), reader.lineNumber(), 0,
           designText(section) + " needs " + rowsText(fit.needed) + ": the data go on here"});
    }
  }
  if (fit.rows < fit.needed) {
    fit.problems.push_back({data.name(), data.lineNumber(), 0,
                            "the data end after " + rowsText(fit.rows) + ": " +
                                designText(section) + " needs " + rowsText(fit.needed)});
  } else if (fit.rows == 0) {
    // Reached only where needed is 0, since no rows at all would already fall short of a design.
    fit.problems.push_back({data.name(), 0, 0, "the data file holds no rows"});
  }
  return fit;
}

std::string outputTargetProblem(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) {
    return "line 1 is empty: it names the output, a file or a device (PRN, NUL, CON)";
  }
  if (!hostPath(line)) return "line 1 is not a usable name for the output";
  return {};
}

std::vector<formats::Problem> checkControlFile(formats::LineSource& control,
                                               const DataOpener& open) {
  std::vector<formats::Problem> problems;
  formats::ControlHeader header;
  try {
    header = formats::readControlHeader(control);
  } catch (const formats::FormatError& error) {
    problems.push_back(error.problem());
    return problems;
  }
  const std::string target = outputTargetProblem(header.outputTarget);
  if (!target.empty()) problems.push_back({control.name(), 1, 0, target});
  formats::SectionReading reading = formats::readControlSection(control);
  problems.insert(problems.end(), reading.problems.begin(), reading.problems.end());
  if (!reading.problems.empty()) return problems;
  const formats::ControlSection& section = reading.section;
  if (section.dataFollows) {
    // The same source is read on, so the rows are the lines that follow the section.
    DataFit fit = checkDataFit(control, section);
    problems.insert(problems.end(), fit.problems.begin(), fit.problems.end());
    return problems;
  }
  std::unique_ptr<formats::LineSource> data = open(section.dataName);
  if (!data) {
    problems.push_back({section.dataName, 0, 0, "the data file named by DATA cannot be read"});
    return problems;
  }
  DataFit fit = checkDataFit(*data, section);
  problems.insert(problems.end(), fit.problems.begin(), fit.problems.end());
  return problems;
}

}  // namespace mibo::prepare
