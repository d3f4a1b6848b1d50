/*
 * Runs an analysis of variance over rows that arrive one at a time, for factorial designs with
 * optional repeated factors and covariates. startAnalysis sizes the running sums, addRow is called
 * once per row in design order, and finishAnalysis turns the sums into strata, totals and means.
 * Rows collect in one block until a subject is complete; takeSubject then reduces the block to a
 * scaled mean and contrast scores. A row's position in the sequence alone decides its cell, so the
 * order of the calls carries meaning. Column 0 is the dependent variable throughout.
 */
#include "stats/FactorialAnalysis.h"

#include <cmath>
#include <optional>
#include <string>

#include "stats/FactorialStratumFit.h"
#include "stats/FactorialTerms.h"

namespace mibo::stats {
namespace {

// Welford's update of a running mean (row `at` of `means`, `count` values including x) and
// of the pooled co-moments.
void welford(Eigen::MatrixXd& means, Eigen::Index at, long long count, const Eigen::RowVectorXd& x,
             Eigen::MatrixXd& pooled) {
  // One deviation is taken before the mean moves and one after; their product is the exact growth
  // of the co-moments. For 1 then 3: the first value adds 0, the second has before 2 and after 1
  // and adds 2, which is (1-2)^2 + (3-2)^2. Rows of `means` may share one `pooled`, since each
  // value deviates only from its own row's mean.
  const Eigen::RowVectorXd before = x - means.row(at);
  means.row(at) += before / static_cast<double>(count);
  const Eigen::RowVectorXd after = x - means.row(at);
  pooled.noalias() += before.transpose() * after;
}

// Combines two groups without their values: the squared distance between the means is added to the
// two inner sums. {1, 3} (n 2, mean 2, m2 2) with {5} gives delta 3, mean 2 + 3 * 1/3 = 3 and m2 2
// + 0 + 9 * 2 * 1/3 = 8.
void mergeMoments(CellMoments& into, const CellMoments& from) {
  if (from.n == 0) return;
  if (into.n == 0) {
    into = from;
    return;
  }
  const double n = static_cast<double>(into.n + from.n);
  const double delta = from.mean - into.mean;
  into.mean += delta * static_cast<double>(from.n) / n;
  into.m2 +=
      from.m2 + delta * delta * static_cast<double>(into.n) * static_cast<double>(from.n) / n;
  // The count changes last because the sum above needs the old one.
  into.n += from.n;
}

// Must run after rowsSeen has counted the subject's last row: with 3 within cells and rowsSeen 6,
// the subject just completed is 6/3 - 1 = 1, counted from 0.
void takeSubject(FactorialAccumulator& a) {
  const auto& design = a.design;
  const long long subject = a.rowsSeen / design.withinCells - 1;
  const long long cell = subject / design.subjects;
  const long long count = ++a.subjectsIn[cell];
  const double k = static_cast<double>(design.withinCells);
  // The subject's mean, corrected by a second pass.
  Eigen::RowVectorXd mean = a.block.colwise().mean();
  mean += (a.block.rowwise() - mean).colwise().mean();
  const Eigen::MatrixXd centred = a.block.rowwise() - mean;
  // The factor sqrt(k) makes the mean a coordinate on a unit direction, so its square is the
  // subject's full share of the sum of squares: 4 rows with mean 3 give a score of 6, and 36 = 4 *
  // 3^2.
  welford(a.betweenMeans, cell, count, std::sqrt(k) * mean, a.betweenPooled);
  for (std::size_t t = 0; t < a.withinTerms.size(); ++t) {
    const Eigen::MatrixXd scores = termScores(design.within, a.withinTerms[t], centred);
    for (Eigen::Index j = 0; j < scores.rows(); ++j) {
      // Row cell * columns + j is the layout that startAnalysis allots. The contrasts of a term
      // share one pooled matrix, which is why its stratum later counts subjects * columns degrees
      // of freedom.
      welford(a.withinMeans[t], cell * scores.rows() + j, count, scores.row(j), a.withinPooled[t]);
    }
  }
}

// `degree` counts from 0, so 3 gives "order 4".
std::string partName(int degree) {
  static const char* const names[] = {"linear", "quadratic", "cubic"};
  if (degree < 3) return names[degree];
  return "order " + std::to_string(degree + 1);
}

// A block of directions: between contrasts e (of `between`) by within contrasts j (of
// `within`), row e * (within columns) + j.
struct BlockShape {
  const FactorialTerm* between;
  const FactorialTerm* within;  // null in the subjects stratum
};

// Splits a row number back into its between and within contrasts: with 3 within columns, row 7 is
// between contrast 2 and within contrast 1. `inWithin` may be true only when shape.within is set.
int digitOf(const BlockShape& shape, bool inWithin, int position, int row) {
  const long long withinColumns = shape.within ? shape.within->columns : 1;
  if (inWithin) return shape.within->digits[row % withinColumns][position];
  return shape.between->digits[row / withinColumns][position];
}

// The trend parts of every trend letter in the block, and the contrast parts of a main
// effect.
std::vector<StratumSplit> splitsOf(const FactorialDesign& design, const BlockShape& shape,
                                   const std::string& label, int rows) {
  struct Letter {
    const FactorialFactor* factor;
    bool inWithin;
    // An index into the term's own factor list, not into the design's.
    int position;
  };
  std::vector<Letter> letters;
  for (std::size_t i = 0; i < shape.between->factors.size(); ++i) {
    letters.push_back({&design.between[shape.between->factors[i]], false, static_cast<int>(i)});
  }
  if (shape.within) {
    for (std::size_t i = 0; i < shape.within->factors.size(); ++i) {
      letters.push_back({&design.within[shape.within->factors[i]], true, static_cast<int>(i)});
    }
  }
  int trendLetters = 0;
  for (const auto& l : letters) trendLetters += l.factor->trend ? 1 : 0;
  std::vector<StratumSplit> splits;
  // Collects the directions in which one letter has the given digit, whatever the other letters
  // have. For two letters of 3 levels each there are 4 directions, and the linear part of one
  // letter holds 2 of them.
  auto partOf = [&](const Letter& l, int digit, std::string name) {
    StratumPart part{std::move(name), {}};
    for (int r = 0; r < rows; ++r) {
      if (digitOf(shape, l.inWithin, l.position, r) == digit) part.rows.push_back(r);
    }
    return part;
  };
  for (const auto& l : letters) {
    if (!l.factor->trend) continue;
    StratumSplit split;
    // The letter is named only when several letters have trends and the labels would otherwise
    // coincide: "AB A linear" against "AB linear".
    const std::string prefix =
        trendLetters > 1 ? label + " " + std::string(1, l.factor->letter) + " " : label + " ";
    for (int d = 0; d + 1 < l.factor->levels; ++d)
      split.push_back(partOf(l, d, prefix + partName(d)));
    splits.push_back(std::move(split));
  }
  // Only the directions of the given contrasts become parts. With 4 levels and 2 contrasts, the
  // third direction completes the basis and counts in the term's own line alone.
  if (letters.size() == 1 && letters[0].factor->contrastCount > 0) {
    StratumSplit split;
    for (int d = 0; d < letters[0].factor->contrastCount; ++d) {
      split.push_back(partOf(letters[0], d, label + " contrast " + std::to_string(d + 1)));
    }
    splits.push_back(std::move(split));
  }
  return splits;
}

// Builds every margin by merging cells, so no second pass over the rows is needed. A group is
// numbered with the last letter fastest: for 2 and 3 levels, the levels (1, 2) counted from 0 give
// 1 * 3 + 2 = 5, which is decoded below as 5 % 3 = 2 and 5 / 3 = 1 and reported as levels 2 and 3.
std::vector<FactorialMean> meansOver(const std::vector<const FactorialFactor*>& factors,
                                     const std::vector<CellMoments>& cells,
                                     const std::vector<std::vector<int>>& cellLevels) {
  std::vector<FactorialMean> means;
  std::vector<std::vector<int>> sets = termOrder(static_cast<int>(factors.size()));
  // The empty set merges all cells into one group, so the grand mean comes first.
  sets.insert(sets.begin(), std::vector<int>{});
  for (const auto& set : sets) {
    long long groups = 1;
    for (int f : set) groups *= factors[f]->levels;
    std::vector<CellMoments> merged(groups);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      long long g = 0;
      for (int f : set) g = g * factors[f]->levels + cellLevels[c][f];
      mergeMoments(merged[g], cells[c]);
    }
    for (long long g = 0; g < groups; ++g) {
      FactorialMean mean;
      long long rest = g;
      mean.levels.resize(set.size());
      for (int i = static_cast<int>(set.size()) - 1; i >= 0; --i) {
        mean.levels[i] = static_cast<int>(rest % factors[set[i]]->levels) + 1;
        rest /= factors[set[i]]->levels;
      }
      for (int f : set) mean.letters += factors[f]->letter;
      mean.mean = merged[g].mean;
      mean.n = merged[g].n;
      if (merged[g].n > 1) mean.sd = std::sqrt(merged[g].m2 / static_cast<double>(merged[g].n - 1));
      means.push_back(std::move(mean));
    }
  }
  return means;
}

// Every figure of the result is a finite number; values too large for their squares to be
// held are the only way to break it.
bool allFinite(const FactorialResult& r) {
  // An absent figure passes: it stands for a test that could not be made.
  auto finite = [](std::optional<double> v) { return !v || std::isfinite(*v); };
  for (const auto& stratum : r.strata) {
    if (!std::isfinite(stratum.totalSs)) return false;
    for (const auto& line : stratum.sources) {
      if (!std::isfinite(line.ss) || !std::isfinite(line.ms) || !finite(line.f) ||
          !finite(line.p)) {
        return false;
      }
    }
    for (const auto& slope : stratum.slopes) {
      if (!std::isfinite(slope.b) || !finite(slope.se) || !finite(slope.t) || !finite(slope.p)) {
        return false;
      }
    }
  }
  for (const auto* means : {&r.means, &r.adjustedMeans}) {
    for (const auto& m : *means) {
      if (!std::isfinite(m.mean) || !finite(m.sd)) return false;
    }
  }
  return std::isfinite(r.totalSs);
}

std::string betweenLetters(const FactorialDesign& design) {
  std::string letters;
  for (const auto& f : design.between) letters += f.letter;
  return letters;
}

std::string subjectsLabel(const FactorialDesign& design) {
  const std::string between = betweenLetters(design);
  return between.empty() ? "S" : "S(" + between + ")";
}

}  // namespace

FactorialAccumulator startAnalysis(FactorialDesign design, std::vector<double> valueOrigin) {
  FactorialAccumulator a;
  // Only the dependent variable's origin is kept, because no other column's mean is reported.
  if (!valueOrigin.empty()) a.meanOrigin = valueOrigin.front();
  const int width = rowWidth(design);
  a.block.resize(design.withinCells, width);
  for (const auto& set : termOrder(static_cast<int>(design.within.size()))) {
    a.withinTerms.push_back(termOf(design.within, set));
  }
  a.subjectsIn.assign(design.betweenCells, 0);
  a.betweenMeans = Eigen::MatrixXd::Zero(design.betweenCells, width);
  a.betweenPooled = Eigen::MatrixXd::Zero(width, width);
  for (const auto& term : a.withinTerms) {
    a.withinMeans.push_back(Eigen::MatrixXd::Zero(design.betweenCells * term.columns, width));
    a.withinPooled.push_back(Eigen::MatrixXd::Zero(width, width));
  }
  a.cells.assign(design.betweenCells * design.withinCells, CellMoments{});
  // Moved last, since the sizes above are read from `design`.
  a.design = std::move(design);
  return a;
}

std::optional<FactorialError> addRow(FactorialAccumulator& a, std::span<const double> row) {
  const int width = rowWidth(a.design);
  const std::string where = "Row " + std::to_string(a.rowsSeen + 1);
  if (static_cast<int>(row.size()) != width) {
    return FactorialError{where + " has " + std::to_string(row.size()) + " values; the design " +
                          "needs " + std::to_string(width) +
                          " (the dependent variable, the covariates, the continuous factors)."};
  }
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (!std::isfinite(row[i])) {
      return FactorialError{where + ", value " + std::to_string(i + 1) +
                            " is not a finite number."};
    }
  }
  // Surplus rows have no cell to go to, but counting them lets finishAnalysis report how many
  // there were. Rows rejected above are not counted.
  if (a.rowsSeen >= a.design.rows) {
    ++a.rowsSeen;
    return std::nullopt;
  }
  // Differences from the first row keep the digits that values with many equal leading
  // digits share out of every running sum; nearby values subtract exactly.
  if (a.rowsSeen == 0) {
    a.origin.resize(width);
    for (int i = 0; i < width; ++i) a.origin(i) = row[i];
  }
  // With 3 within cells and 2 subjects per between cell, row 7 (from 0) has w 1 and subject 2, and
  // so falls in cell (2/2) * 3 + 1 = 4.
  const long long w = a.rowsSeen % a.design.withinCells;
  const long long subject = a.rowsSeen / a.design.withinCells;
  const long long cell = (subject / a.design.subjects) * a.design.withinCells + w;
  CellMoments& moments = a.cells[cell];
  ++moments.n;
  const double y = row[0] - a.origin(0);
  const double before = y - moments.mean;
  moments.mean += before / static_cast<double>(moments.n);
  moments.m2 += before * (y - moments.mean);
  for (int i = 0; i < width; ++i) a.block(w, i) = row[i] - a.origin(i);
  // Counted before takeSubject, which works out the subject from rowsSeen.
  ++a.rowsSeen;
  if (w + 1 == a.design.withinCells) takeSubject(a);
  return std::nullopt;
}

std::variant<FactorialResult, FactorialError> finishAnalysis(const FactorialAccumulator& a) {
  const auto& design = a.design;
  // An exact count also ensures that no half-filled subject is left in the block and that every
  // between cell has the same number of subjects.
  if (a.rowsSeen != design.rows) {
    return FactorialError{"The design needs " + std::to_string(design.rows) +
                          " rows (the product of its levels), but the data have " +
                          std::to_string(a.rowsSeen) + "."};
  }
  const int width = rowWidth(design);
  const double n = static_cast<double>(design.subjects);
  const double rootN = std::sqrt(n);
  const long long subjects = design.betweenCells * design.subjects;

  std::vector<FactorialTerm> betweenTerms;
  // The term without letters stands first. The subjects stratum skips it; in the within strata it
  // carries the within term on its own.
  betweenTerms.push_back(termOf(design.between, {}));
  for (const auto& set : termOrder(static_cast<int>(design.between.size()))) {
    betweenTerms.push_back(termOf(design.between, set));
  }
  // An unweighted mean of the cell means is the mean over all subjects, as the cells are of equal
  // size.
  const Eigen::RowVectorXd grand = a.betweenMeans.colwise().mean();
  const Eigen::MatrixXd centred = a.betweenMeans.rowwise() - grand;

  // The subjects stratum.
  StratumModel between;
  between.errorLabel = design.hasSubjects ? subjectsLabel(design) : betweenLetters(design);
  between.oneValuePerCell = !design.hasSubjects;
  between.df = subjects - 1;
  between.residual = a.betweenPooled;
  between.covariates = design.covariates;
  between.continuous = design.continuous;
  between.covariateLabels = &design.covariateLabels;
  between.continuousLabels = &design.continuousLabels;
  for (std::size_t t = 1; t < betweenTerms.size(); ++t) {
    // Scores of means of n subjects need sqrt(n) to give sums of squares: cell means 1 and 3 with
    // n = 4 have a squared score of 2, and 4 * 2 = 8 is 4 * ((1-2)^2 + (3-2)^2).
    const Eigen::MatrixXd coordinates =
        rootN * termScores(design.between, betweenTerms[t], centred);
    // Without S each cell holds one value, so betweenPooled is 0 and the last term, the highest
    // interaction, supplies the error. It is left out of the terms so that its degrees of freedom
    // stay with the error: a 2 x 3 design keeps 5 - 1 - 2 = 2.
    if (!design.hasSubjects && t + 1 == betweenTerms.size()) {
      between.residual.noalias() += coordinates.transpose() * coordinates;
      continue;
    }
    StratumTerm term;
    term.label = termLetters(design.between, betweenTerms[t].factors);
    term.coordinates = coordinates;
    term.splits = splitsOf(design, {&betweenTerms[t], nullptr}, term.label,
                           static_cast<int>(coordinates.rows()));
    between.terms.push_back(std::move(term));
  }

  // The strata of the within terms.
  std::vector<StratumModel> strata{between};
  for (std::size_t w = 0; w < a.withinTerms.size(); ++w) {
    const FactorialTerm& withinTerm = a.withinTerms[w];
    const long long columns = withinTerm.columns;
    const std::string withinLetters = termLetters(design.within, withinTerm.factors);
    // The copy takes over the covariate and continuous settings; everything particular to the
    // subjects stratum is replaced below.
    StratumModel model = between;
    model.errorLabel =
        withinLetters + "S" + (design.between.empty() ? "" : "(" + betweenLetters(design) + ")");
    // Terms are subtracted later by fitStratum: 10 subjects in 2 groups with 3 repeated levels
    // give 20, less 2 for the within effect and 2 for its interaction, which leaves 16 for error.
    model.df = subjects * columns;
    model.residual = a.withinPooled[w];
    model.terms.clear();
    for (const auto& betweenTerm : betweenTerms) {
      StratumTerm term;
      term.label = termLetters(design.between, betweenTerm.factors) + withinLetters;
      // The means are not centred here, unlike those of the subjects stratum: their average over
      // the between cells is the within effect itself.
      term.coordinates = rootN * termScores(design.between, betweenTerm, a.withinMeans[w]);
      const auto rows = term.coordinates.rows();
      term.splits =
          splitsOf(design, {&betweenTerm, &withinTerm}, term.label, static_cast<int>(rows));
      model.terms.push_back(std::move(term));
    }
    strata.push_back(std::move(model));
  }

  // Each variable's variation over all strata.
  Eigen::VectorXd variation = Eigen::VectorXd::Zero(width);
  std::vector<double> stratumSs;
  // This sum must be complete before any stratum is fitted, since fitStratum compares a variable's
  // variation in one stratum with its variation over all of them.
  for (const auto& model : strata) {
    Eigen::MatrixXd full = model.residual;
    for (const auto& term : model.terms)
      full.noalias() += term.coordinates.transpose() * term.coordinates;
    variation += full.diagonal();
    stratumSs.push_back(full(0, 0));
  }

  FactorialResult result;
  result.rows = a.rowsSeen;
  result.hasWithin = !design.within.empty();
  for (auto& model : strata) {
    model.variation = variation;
    auto fitted = fitStratum(model);
    if (auto* error = std::get_if<FactorialError>(&fitted)) return *error;
    auto& stratum = std::get<FactorialStratum>(fitted);
    // fitStratum puts the error line last.
    if (!(stratum.sources.back().ms > 0)) {
      result.notes.push_back("The error " + stratum.errorLabel +
                             " is 0: the effects it tests have no F.");
    }
    result.strata.push_back(std::move(stratum));
  }
  result.betweenSs = stratumSs[0];
  result.betweenDf = subjects - 1;
  for (std::size_t s = 1; s < stratumSs.size(); ++s) result.withinSs += stratumSs[s];
  result.withinDf = subjects * (design.withinCells - 1);
  result.totalSs = result.betweenSs + result.withinSs;
  result.totalDf = design.rows - 1;

  // Raw means of every cell and margin of the design letters other than S.
  std::vector<const FactorialFactor*> factors;
  // Between letters come before within letters, matching the cell numbering of addRow, which the
  // decoding below reverses.
  for (const auto& f : design.between) factors.push_back(&f);
  for (const auto& f : design.within) factors.push_back(&f);
  std::vector<std::vector<int>> cellLevels(a.cells.size(), std::vector<int>(factors.size()));
  for (std::size_t c = 0; c < a.cells.size(); ++c) {
    long long rest = static_cast<long long>(c);
    for (int f = static_cast<int>(factors.size()) - 1; f >= 0; --f) {
      cellLevels[c][f] = static_cast<int>(rest % factors[f]->levels);
      rest /= factors[f]->levels;
    }
  }
  result.means = meansOver(factors, a.cells, cellLevels);
  // Undoes both shifts, the first row's and the caller's. Standard deviations do not depend on
  // them.
  for (auto& mean : result.means) mean.mean += a.origin(0) + a.meanOrigin;

  // Means adjusted to the covariates' grand means by the slopes within cells.
  const auto& slopes = result.strata[0].slopes;
  // Without within factors a subject is a single row, so cell c is also row c of `centred`, and
  // the scores carry a scale of sqrt(1). The only stratum then holds all the variation, so
  // fitStratum drops no covariate and slope k belongs to column 1 + k.
  if (design.within.empty() && !slopes.empty()) {
    std::vector<const FactorialFactor*> betweenFactors(factors.begin(),
                                                       factors.begin() + design.between.size());
    std::vector<CellMoments> adjusted(a.cells.size());
    for (std::size_t c = 0; c < a.cells.size(); ++c) {
      adjusted[c] = a.cells[c];
      for (std::size_t k = 0; k < slopes.size(); ++k) {
        // With slope 2, a cell whose covariate mean lies 3 above the grand mean is lowered by 6.
        adjusted[c].mean -= slopes[k].b * centred(static_cast<Eigen::Index>(c), 1 + k);
      }
    }
    for (auto& mean : meansOver(betweenFactors, adjusted, cellLevels)) {
      mean.mean += a.origin(0) + a.meanOrigin;
      // The merged m2 mixes unadjusted scatter within cells with adjusted distances between them,
      // so it gives no meaningful deviation.
      mean.sd.reset();
      result.adjustedMeans.push_back(std::move(mean));
    }
  }
  if (!allFinite(result)) {
    return FactorialError{"The values are too large: their sums of squares cannot be held."};
  }
  return result;
}

}  // namespace mibo::stats
