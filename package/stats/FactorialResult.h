#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mibo::stats {

enum class SourceKind { covariate, term, part, continuous, error };

// One line of an analysis table. F and p are absent for an error line, and where the error
// mean square is 0.
struct FactorialSource {
  std::string label;
  SourceKind kind = SourceKind::term;
  double ss = 0;
  long long df = 0;
  double ms = 0;
  std::optional<double> f;
  std::optional<double> p;
};

// The regression of the dependent variable on the covariates of a stratum, after its design
// terms (within the cells; in a design without subjects, in its highest interaction): the
// slopes by which adjusted means are formed.
struct FactorialSlope {
  std::string label;
  double b = 0;
  std::optional<double> se;
  std::optional<double> t;
  std::optional<double> p;
};

// One stratum: the subjects (between) stratum, or a within term by subjects. Its sources in
// order: covariates, design terms each followed by its parts, continuous factors, the error.
struct FactorialStratum {
  std::string errorLabel;
  std::vector<FactorialSource> sources;
  double totalSs = 0;
  long long totalDf = 0;
  std::vector<FactorialSlope> slopes;
};

// A mean over the rows of a cell or margin: `letters` are the design letters fixed and
// `levels` their levels, numbered from 1; no letters: all rows. The SD is absent for a
// single value.
struct FactorialMean {
  std::string letters;
  std::vector<int> levels;
  double mean = 0;
  long long n = 0;
  std::optional<double> sd;
};

struct FactorialResult {
  long long rows = 0;
  std::vector<FactorialStratum> strata;
  bool hasWithin = false;
  double betweenSs = 0;  // subjects' means about the grand mean (designs with within factors)
  long long betweenDf = 0;
  double withinSs = 0;  // rows about their subject's mean
  long long withinDf = 0;
  double totalSs = 0;
  long long totalDf = 0;
  std::vector<FactorialMean> means;
  std::vector<FactorialMean> adjustedMeans;  // designs with covariates and no within factor
  std::vector<std::string> notes;
};

}  // namespace mibo::stats
