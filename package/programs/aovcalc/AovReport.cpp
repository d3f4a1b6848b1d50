/*
 * Writes a finished factorial analysis as report lines; the only statistics worked out here are R
 * squared and the residual SD. writeAovReport sets the order: design, means, analysis table,
 * regression, adjusted means, notes. The helpers turn figures into text, and row and labelledRow
 * pass them to the ReportWriter as table cells. One notes list is shared: it starts with the
 * analysis's own notes, writeTable adds one for each undefined F, and it is printed last.
 */
#include "AovReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/Figure.h"
#include "stats/NumberFormat.h"

namespace mibo::aovcalc {
namespace {

using formats::Align;
using formats::ReportWriter;
using formats::TableColumn;

// The source table takes 14 + 16 + 8 + 16 + 14 + 7 = 75 characters before any gaps between
// columns, the slope table 67. Several widths serve both tables and the means, so a change to one
// shows in more than one place.
constexpr int labelWidth = 14;
constexpr int figureWidth = 16;
constexpr int countWidth = 8;
constexpr int testWidth = 14;
constexpr int pWidth = 7;

const std::array<TableColumn, 6> sourceColumns = {{{"Source", labelWidth, Align::left},
                                                   {"SS", figureWidth},
                                                   {"df", countWidth},
                                                   {"MS", figureWidth},
                                                   {"F", testWidth},
                                                   {"p", pWidth}}};

const std::array<TableColumn, 5> slopeColumns = {{{"Covariate", labelWidth, Align::left},
                                                  {"B", figureWidth},
                                                  {"SE", figureWidth},
                                                  {"t", testWidth},
                                                  {"p", pWidth}}};

std::string figure(double value, int width = figureWidth) {
  return stats::formatSignificant(value, reportDigits, width);
}

std::string figure(const std::optional<double>& value, int width = figureWidth) {
  // An undefined value gives the word as it is, without padding to the width.
  if (!value) return stats::undefinedWord;
  return figure(*value, width);
}

// No p is left blank: the column is too narrow for the word, and the F or t beside it says
// "undefined", with a note why.
std::string pText(const std::optional<double>& p) {
  if (!p) return std::string();
  return stats::formatP(stats::Figure<double>{*p}, pWidth);
}

// Drops leading blanks only; a text of nothing but blanks becomes empty.
std::string trimmed(std::string text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// A row of cells given as texts; the figures are trimmed so that the columns align them (a
// label keeps its indent).
template <std::size_t N>
void row(ReportWriter& report, const std::array<TableColumn, N>& columns,
         const std::array<std::string, N>& cells) {
  // The views point into these strings, so both arrays must live until tableRow returns.
  std::array<std::string, N> kept;
  std::array<std::string_view, N> views;
  for (std::size_t i = 0; i < N; ++i) {
    kept[i] = i == 0 ? cells[i] : trimmed(cells[i]);
    views[i] = kept[i];
  }
  report.tableRow(columns, views);
}

// A label longer than its column goes on a line of its own, the figures on the next.
template <std::size_t N>
void labelledRow(ReportWriter& report, const std::array<TableColumn, N>& columns,
                 std::array<std::string, N> cells) {
  // The size includes the indent of a part: a part label of 13 characters becomes 15 with its two
  // blanks, more than 14, and gets its own line.
  if (static_cast<int>(cells[0].size()) > labelWidth) {
    report.line(cells[0]);
    // The label cell is emptied, not removed, so that the figures stay under their headings.
    cells[0].clear();
  }
  row(report, columns, cells);
}

// Separates the letters with commas: "AB" gives "A, B".
std::string lettersWord(const std::string& letters) {
  std::string text;
  for (char letter : letters) {
    if (!text.empty()) text += ", ";
    text += letter;
  }
  return text;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

void writeDesign(const AovSetup& setup, const stats::FactorialResult& result,
                 ReportWriter& report) {
  const auto& design = setup.design;
  const auto& section = setup.section;
  report.line();
  report.line("Analysis of variance, design " + section.design + ", " +
              std::to_string(result.rows) + " rows");
  report.line();
  const std::array<TableColumn, 3> columns = {
      {{"Letter", 6, Align::left}, {"Levels", 8}, {"Kind", 40, Align::left}}};
  report.tableHeading(columns);
  // The place of S in the design decides the kind: in "ASB", A comes before S and is a between
  // factor, B comes after it and is repeated. Without S the flag stays false and every factor is a
  // between factor.
  bool afterS = false;
  // Letters and levels run in parallel: levels[i] belongs to design[i], so the section must hold a
  // level for each letter, S included.
  for (std::size_t i = 0; i < section.design.size(); ++i) {
    const char letter = section.design[i];
    std::string kind;
    if (letter == 'S') {
      kind = "subjects, per between cell";
      afterS = true;
    } else {
      kind = afterS ? "within factor (repeated)" : "between factor";
    }
    row(report, columns, {std::string(1, letter), std::to_string(section.levels[i]), kind});
  }
  report.line();
  if (!design.hasSubjects) {
    report.paragraph("No S: one value per cell; the highest interaction is the error.");
  }
  report.line("Dependent variable: " + columnLabel(setup, 1));
  if (design.covariates > 0) report.paragraph("Covariates: " + joined(design.covariateLabels));
  if (design.continuous > 0) {
    report.paragraph("Continuous factors: " + joined(design.continuousLabels));
  }
  if (!section.trend.empty()) {
    report.paragraph("Trend (orthogonal polynomial parts, levels equally spaced): " +
                     lettersWord(section.trend));
  }
  // Between factors come before within factors, and a factor without contrasts gets no line.
  for (const auto& factors : {design.between, design.within}) {
    for (const auto& factor : factors) {
      if (factor.contrastCount > 0) {
        report.line("Contrasts on " + std::string(1, factor.letter) + ": " +
                    std::to_string(factor.contrastCount));
      }
    }
  }
  const std::string data =
      section.dataFollows ? "the rows after DATA in " + setup.controlFile : section.dataName;
  report.paragraph(
      "Data: " + data +
      (section.skip > 0 ? " (" + std::to_string(section.skip) + " lines skipped)" : std::string()));
}

// No letters means that no factor is fixed, so the group is the grand mean.
std::string groupTitle(const std::string& letters, bool adjusted) {
  const std::string what = adjusted ? "Adjusted means" : "Means";
  if (letters.empty()) return what + " of all rows";
  return what + " by " + letters;
}

// Means grouped by the letters they fix, a table per group.
void writeMeans(const std::vector<stats::FactorialMean>& means, bool adjusted,
                ReportWriter& report) {
  // A group is a run of neighbouring means with the same letters. The means must therefore come
  // sorted by group: letters that return after others would start a second table. The inner loop
  // takes at least the mean whose letters it was given, so the outer loop moves on each time.
  std::size_t at = 0;
  while (at < means.size()) {
    const std::string letters = means[at].letters;
    std::vector<std::string> headings;
    std::vector<TableColumn> columns;
    for (char letter : letters) headings.emplace_back(1, letter);
    headings.emplace_back(adjusted ? "Adjusted mean" : "Mean");
    if (!adjusted) {
      headings.emplace_back("N");
      headings.emplace_back("SD");
    }
    // The headings are indexed past the letters: for "AB", 0 and 1 are the level columns, 2 is the
    // mean, 3 is N and 4 is SD. Adjusted means stop at 2.
    for (std::size_t i = 0; i < letters.size(); ++i) columns.push_back({headings[i], 6});
    columns.push_back({headings[letters.size()], figureWidth + 2});
    if (!adjusted) {
      columns.push_back({headings[letters.size() + 1], countWidth + 1});
      columns.push_back({headings[letters.size() + 2], figureWidth + 2});
    }
    report.line();
    report.line(groupTitle(letters, adjusted));
    report.tableHeading(columns);
    for (; at < means.size() && means[at].letters == letters; ++at) {
      const auto& mean = means[at];
      std::vector<std::string> cells;
      // One cell per level, so a mean needs as many levels as its group has letters, or its
      // figures would slip out of their columns.
      for (int level : mean.levels) cells.push_back(std::to_string(level));
      cells.push_back(trimmed(figure(mean.mean)));
      if (!adjusted) {
        cells.push_back(std::to_string(mean.n));
        // A mean without an SD leaves the cell blank instead of showing the undefined word.
        cells.push_back(mean.sd ? trimmed(figure(*mean.sd)) : std::string());
      }
      // The views refer to the strings in cells, so they are made only after the last cell is
      // added.
      std::vector<std::string_view> views(cells.begin(), cells.end());
      report.tableRow(columns, views);
    }
  }
}

// An error source is what the others are tested against, so its F and p cells stay blank and it
// adds no note. For the other sources an undefined F shows as a word in the table and leaves its
// reason in notes.
void writeSource(const stats::FactorialSource& source, ReportWriter& report,
                 std::vector<std::string>& notes) {
  const bool error = source.kind == stats::SourceKind::error;
  const std::string label =
      source.kind == stats::SourceKind::part ? "  " + source.label : source.label;
  std::string f;
  std::string p;
  if (!error) {
    f = figure(source.f, testWidth);
    p = pText(source.p);
    if (!source.f) {
      notes.push_back("The F of " + source.label +
                      " is undefined: its error mean square is 0 or the F is not finite.");
    }
  }
  labelledRow(report, sourceColumns,
              {label, figure(source.ss), std::to_string(source.df), figure(source.ms), f, p});
}

// Goes through row, not labelledRow, so a label must fit its 14 characters; the longest passed
// here, such as "Between subj.", have 13.
void totalRow(ReportWriter& report, const std::string& label, double ss, long long df) {
  row(report, sourceColumns, {label, figure(ss), std::to_string(df), "", "", ""});
}

std::string stratumTitle(const stats::FactorialStratum& stratum, bool first) {
  return (first ? "Between subjects, error " : "Within subjects, error ") + stratum.errorLabel;
}

// The result points into the stratum and is valid only as long as that lives; it is null when the
// stratum has no error source.
const stats::FactorialSource* errorOf(const stats::FactorialStratum& stratum) {
  for (const auto& source : stratum.sources) {
    if (source.kind == stats::SourceKind::error) return &source;
  }
  return nullptr;
}

void writeTable(const stats::FactorialResult& result, ReportWriter& report,
                std::vector<std::string>& notes) {
  report.line();
  report.line("Analysis of variance (sequential sums of squares)");
  report.line();
  report.tableHeading(sourceColumns);
  for (std::size_t s = 0; s < result.strata.size(); ++s) {
    const auto& stratum = result.strata[s];
    // Titles and stratum totals appear only in designs with a within factor; otherwise the sources
    // are listed straight under the heading and the closing total suffices.
    if (result.hasWithin) {
      if (s > 0) report.line();
      report.line(stratumTitle(stratum, s == 0));
    }
    for (const auto& source : stratum.sources) writeSource(source, report, notes);
    if (result.hasWithin) totalRow(report, "Stratum total", stratum.totalSs, stratum.totalDf);
  }
  report.line();
  if (result.hasWithin) {
    totalRow(report, "Between subj.", result.betweenSs, result.betweenDf);
    totalRow(report, "Within subj.", result.withinSs, result.withinDf);
  }
  totalRow(report, "Total", result.totalSs, result.totalDf);
  // R squared and the residual SD need a single error term, which a design with within factors
  // does not have.
  if (result.hasWithin || result.strata.empty()) return;
  const stats::FactorialSource* error = errorOf(result.strata.front());
  if (error == nullptr) return;
  report.line();
  // The share of the total not left in the error: an error SS of 25 in a total of 100 gives 1 -
  // 0.25 = 0.75. A total of 0, where all values are equal, would divide by zero and is shown as
  // undefined.
  const std::string rSquared =
      result.totalSs > 0 ? figure(1 - error->ss / result.totalSs) : stats::undefinedWord;
  report.line("R squared          " + rSquared);
  // The error mean square is a variance, so its root is in the units of the dependent variable: 4
  // gives 2.
  report.line("Residual SD        " + figure(std::sqrt(error->ms)));
}

void writeRegression(const stats::FactorialResult& result, ReportWriter& report) {
  // The empty check on strata must come before front(), which needs an element.
  if (result.hasWithin || result.strata.empty() || result.strata.front().slopes.empty()) return;
  const auto& stratum = result.strata.front();
  report.line();
  report.line("Regression on the covariates within " + stratum.errorLabel);
  report.line();
  report.tableHeading(slopeColumns);
  for (const auto& slope : stratum.slopes) {
    labelledRow(report, slopeColumns,
                {slope.label, figure(slope.b), figure(slope.se), figure(slope.t, testWidth),
                 pText(slope.p)});
  }
}

}  // namespace

void writeAovReport(const AovSetup& setup, const stats::FactorialResult& result,
                    ReportWriter& report) {
  // A copy, because writeTable appends to it while the result stays const; the notes can therefore
  // be printed only after the table.
  std::vector<std::string> notes = result.notes;
  writeDesign(setup, result, report);
  report.newPage();
  writeMeans(result.means, false, report);
  report.newPage();
  writeTable(result, report, notes);
  writeRegression(result, report);
  if (!result.adjustedMeans.empty()) writeMeans(result.adjustedMeans, true, report);
  if (!notes.empty()) {
    report.line();
    report.line("Notes");
    for (const auto& note : notes) report.paragraph(note, 2);
  }
}

// A design of "S" alone, or an empty one, gives false; "AS" gives true.
bool meansCanBePlotted(const AovSetup& setup) {
  return setup.section.design.find_first_not_of('S') != std::string::npos;
}

}  // namespace mibo::aovcalc
