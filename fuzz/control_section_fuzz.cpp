// The control file's analysis section on any text: the first byte chooses the lines before
// the section (the END line's number) and the line limit. Every problem names the file and a
// line of the section, in plain words without control characters, in the order of the file.
// A section read without problems is whole: its columns lie within the row, its design and
// levels agree, its ranges are ordered, and the data it describes can be read from where
// the source stands.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "formats/ControlSection.h"
#include "formats/DataReader.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace {

using mibo::fuzz::plainWords;

bool columnInRow(int column, int variables) {
  return column >= 1 && column <= variables;
}

void checkSection(const mibo::formats::ControlSection& section) {
  using mibo::formats::AnalysisKind;
  using mibo::fuzz::require;
  require(section.variables >= 1, "a usable section has values in a row");
  require(section.skip >= 0, "SKIP is not negative");
  require(section.dataFollows == section.dataName.empty(), "data named or following, not both");
  require(section.names.size() <= static_cast<std::size_t>(section.variables),
          "no more names than values");
  for (const auto& range : section.missing) {
    require(columnInRow(range.column, section.variables), "a MISSING column within the row");
    require(range.lowest <= range.highest, "a valid range is ordered");
  }
  if (section.kind == AnalysisKind::anova) {
    require(!section.design.empty() && section.design.size() <= 5, "a design of 1 to 5 letters");
    require(section.levels.size() == section.design.size(), "a level count per design letter");
    for (const int levels : section.levels) {
      require(levels >= 2 && levels <= 32767, "level counts of 2 to 32767");
    }
    require(section.variables == 1 + section.covariates + section.continuous,
            "an ANOVA row is the dependent, the covariates and the continuous factors");
    for (const char letter : section.trend) {
      require(section.design.find(letter) != std::string::npos, "TREND letters are design letters");
    }
    for (const auto& contrast : section.contrasts) {
      const std::size_t at = section.design.find(contrast.letter);
      require(at != std::string::npos, "a contrast's letter is a design letter");
      require(contrast.weights.size() == static_cast<std::size_t>(section.levels[at]),
              "a contrast weight per level");
    }
  }
  if (section.kind == AnalysisKind::regression) {
    require(columnInRow(section.dependent, section.variables), "the dependent within the row");
    require(!section.steps.empty(), "a regression has a step");
    for (const auto& step : section.steps) {
      for (const int column : step) {
        require(columnInRow(column, section.variables), "a step's column within the row");
      }
    }
  }
  if (section.kind == AnalysisKind::dummy) {
    require(!section.codes.empty(), "a dummy coding has a CODE");
    require(!section.writeName.empty(), "a dummy coding has a WRITE");
    for (const auto& code : section.codes) {
      require(columnInRow(code.column, section.variables), "a coded column within the row");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  if (size == 0) return 0;
  const long linesBefore = data[0] % 8;
  const std::size_t lineLimit = data[0] & 0x80 ? 64 : formats::LineSource::defaultLineLimit;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  formats::StringLineSource source(text, "FUZZ.CTL", linesBefore, lineLimit);
  const formats::SectionReading reading = formats::readControlSection(source);
  const long lastLine = source.lineNumber();
  long previous = 0;
  for (const formats::Problem& problem : reading.problems) {
    fuzz::require(problem.file == "FUZZ.CTL", "a problem names the control file");
    fuzz::require(problem.line > linesBefore && problem.line <= lastLine + 1,
                  "a problem names a line of the section");
    fuzz::require(problem.line >= previous, "problems in the order of the file");
    fuzz::require(problem.column >= 0, "a column is not negative");
    if (!plainWords(problem.message)) std::fprintf(stderr, "%s\n", problem.message.c_str());
    fuzz::require(plainWords(problem.message), "a problem in plain words");
    fuzz::require(plainWords(formats::describe(problem)), "a problem described in plain words");
    previous = problem.line;
  }
  if (!reading.problems.empty()) return 0;
  checkSection(reading.section);
  if (!reading.section.dataFollows) return 0;
  // The rows that follow DATA: read as the programs read them, each problem on a line after.
  const long dataLine = source.lineNumber();
  formats::DataReader rows(source, formats::dataLayoutOf(reading.section));
  try {
    while (rows.next()) {
      fuzz::require(rows.lineNumber() > dataLine, "a row after the DATA line");
    }
  } catch (const formats::FormatError& error) {
    fuzz::require(error.problem().line > dataLine, "a row's problem after the DATA line");
    fuzz::require(plainWords(error.problem().message), "a row's problem in plain words");
  }
  return 0;
}
