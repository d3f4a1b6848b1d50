#pragma once

#include <string>
#include <vector>

#include "formats/DataReader.h"
#include "formats/LineSource.h"
#include "formats/MissingRange.h"
#include "formats/Problem.h"

namespace mibo::formats {

enum class AnalysisKind { anova, regression, dummy };
enum class CodeScheme { dummy, effect, orthogonal };

struct Contrast {
  char letter = 0;              // upper case
  std::vector<double> weights;  // one per level, as given
};

struct Coding {
  int column = 0;
  CodeScheme scheme = CodeScheme::dummy;
};

// The analysis section of a control file: the statements after its END line. Columns are
// numbers from 1, names in NAMES already turned into their numbers.
struct ControlSection {
  AnalysisKind kind = AnalysisKind::anova;
  std::string dataName;      // the data file; empty when the rows follow the section
  bool dataFollows = false;  // DATA without a name: the rows are the rest of the source
  long skip = 0;
  int variables = 0;  // values in each data row (for ANOVA: 1 + covariates + continuous)
  std::vector<std::string> names;
  std::vector<MissingRange> missing;
  std::string design;       // upper-case letters, S for the subjects
  std::vector<int> levels;  // one per design letter
  int covariates = 0;
  int continuous = 0;
  std::string trend;  // the design letters given to TREND, in order
  std::vector<Contrast> contrasts;
  int dependent = 0;
  std::vector<std::vector<int>> steps;
  bool constant = true;  // CONSTANT NO: a regression through the origin
  std::vector<Coding> codes;
  std::string writeName;
};

struct SectionReading {
  ControlSection section;
  std::vector<Problem> problems;  // in the order of the file; the section is usable when empty
};

// Reads the statements from where the source stands to its end or to a DATA statement
// without a name, after which the source stands at the first data row.
SectionReading readControlSection(LineSource& source);

// The layout of the data the section describes.
DataLayout dataLayoutOf(const ControlSection& section);

}  // namespace mibo::formats
