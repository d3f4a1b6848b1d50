/*
 * Lays out a finished regression as text: the descriptives and correlations, a page for each step,
 * then a summary of the steps. The statistics arrive already worked out in the result; the small
 * helpers turn them into cells, and the table writers pass those on row by row. One set of widths,
 * taken from the digits of the number type, is handed to each table writer so that headings and
 * figures agree. The plan's names start with the dependent, so the index of a predictor is raised
 * by one to find its name.
 */
#include "RegressionReport.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ControlInput.h"
#include "stats/NumberFormat.h"
#include "stats/Precision.h"

namespace mibo::regr {
namespace {

using formats::Align;
using formats::ReportWriter;
using formats::TableColumn;

constexpr int nameWidth = 8;
constexpr int pWidth = 9;  // ".0312", "<.0001" or "undefined"

// How wide the figures of a number type print.
struct Widths {
  int digits;
  int number;       // sums of squares, coefficients, means
  int narrow;       // F, t, beta
  int correlation;  // a correlation, its sign and "0." included
};

// Derives the widths from the digits a type reports: 10 digits give 15 columns for sums and
// coefficients, and 14 for F, t, beta and correlations.
template <typename T>
constexpr Widths widthsOf() {
  constexpr int digits = stats::reportDigits<T>();
  // A sign, "0.0" and the digits: -0.07490957678 takes digits + 4 columns.
  return {digits, std::max(digits + 5, 14), digits + 4, digits + 4};
}

template <typename T>
std::string figure(const stats::Figure<T>& f, const Widths& w, int width) {
  // The reason travels with the value, so that the formatter can tell an undefined figure from a
  // number; the value is widened to double so that one formatter serves both types.
  return stats::formatFigure({static_cast<double>(f.value), f.why}, w.digits, width);
}

template <typename T>
std::string value(T v, const Widths& w, int width) {
  return stats::formatSignificant(static_cast<double>(v), w.digits, width);
}

std::string count(std::int64_t n) {
  return std::to_string(n);
}

void row(ReportWriter& out, std::span<const TableColumn> columns,
         const std::vector<std::string>& cells) {
  // The views borrow the text in `cells`, which a caller's temporary keeps alive until the call
  // returns.
  std::vector<std::string_view> views(cells.begin(), cells.end());
  out.tableRow(columns, views);
}

std::string namesOf(const RegressionPlan& plan, const std::vector<std::size_t>& predictors) {
  std::string text;
  for (std::size_t k : predictors) {
    if (!text.empty()) text += ", ";
    text += plan.names[k + 1];
  }
  return text;
}

template <typename T>
void writeDescriptives(ReportWriter& out, const RegressionResult<T>& result, const Widths& w) {
  const RegressionPlan& plan = result.plan;
  const Descriptives<T>& d = result.descriptives;
  const std::size_t v = plan.columns.size();
  out.line("Means and standard deviations of the variables used (" + count(d.rows) + " rows)");
  out.line();
  const std::array<TableColumn, 4> columns{
      {{"Variable", nameWidth, Align::left}, {"Column", 6}, {"Mean", w.number}, {"SD", w.number}}};
  out.tableHeading(columns);
  for (std::size_t a = 0; a < v; ++a) {
    row(out, columns,
        {plan.names[a], std::to_string(plan.columns[a]), value(d.means[a], w, w.number),
         figure(d.sds[a], w, w.number)});
  }
  out.line();
  out.line("Correlations");
  // Each correlation takes its width and one column of space, and the division drops a column that
  // would fit only in part. At least one must fit, or the loop below would not advance.
  const std::size_t perPanel =
      static_cast<std::size_t>((ReportWriter::width - nameWidth) / (w.correlation + 1));
  // A wide matrix is cut into panels of columns, and each panel repeats all the rows. With 7
  // variables and 4 to a panel, the first shows columns 0 to 3 and the second 4 to 6.
  for (std::size_t from = 0; from < v; from += perPanel) {
    const std::size_t to = std::min(v, from + perPanel);
    std::vector<TableColumn> columns{{"", nameWidth, Align::left}};
    for (std::size_t b = from; b < to; ++b) columns.push_back({plan.names[b], w.correlation});
    out.line();
    out.tableHeading(columns);
    for (std::size_t a = 0; a < v; ++a) {
      std::vector<std::string> cells{plan.names[a]};
      // Both triangles of the matrix are filled by descriptivesOf, so a cell can be read without
      // ordering a and b.
      for (std::size_t b = from; b < to; ++b)
        cells.push_back(figure(d.correlations[a * v + b], w, w.correlation));
      row(out, columns, cells);
    }
  }
}

void labelled(ReportWriter& out, std::string_view label, const std::string& text) {
  std::string line(label);
  // Pads the label to 28 columns so that the figures line up. A longer label would be cut; the
  // longest used now has 26 characters.
  line.resize(28, ' ');
  out.line(line + text);
}

// Prints one step on its own page. Only the lists of names, the changes and their test belong to
// the variables of this step; the other figures describe the model with the earlier steps
// included.
template <typename T>
void writeStep(ReportWriter& out, const RegressionResult<T>& result, std::size_t s,
               const Widths& w) {
  const RegressionPlan& plan = result.plan;
  const StepFigures<T>& step = result.steps[s];
  out.newPage();
  out.line("Step " + std::to_string(s + 1));
  out.line();
  if (!step.entered.empty()) out.paragraph("Entered: " + namesOf(plan, step.entered));
  if (!step.leftOut.empty()) {
    // The 1e-7 is plain text and is not read from the fit, so a change to the tolerance there
    // needs a change here.
    out.paragraph("Left out: " + namesOf(plan, step.leftOut) +
                  (step.leftOut.size() == 1 ? ", which the variables before it explain"
                                            : ", which the variables before them explain") +
                  " (the part not explained is below 1e-7 of its size).");
  }
  // With nothing entered df1 is 0, and stepsOf has marked the F change and its p as undefined.
  if (step.entered.empty()) {
    out.paragraph("No new variable entered at this step: its R squared change is 0.");
  }
  out.line();
  labelled(out, "Multiple R", figure(step.r, w, w.number));
  labelled(out, "R squared", figure(step.rSquared, w, w.number));
  labelled(out, "Adjusted R squared", figure(step.adjustedRSquared, w, w.number));
  labelled(out, "Standard error of estimate", figure(step.seEstimate, w, w.number));
  labelled(out, "R squared change", value(step.rSquaredChange, w, w.number));
  labelled(out, "F change", figure(step.fChange, w, w.number));
  std::string df = count(step.df1) + " and " + count(step.df2);
  // Right-aligns the pair under the figures above: in 14 columns "3 and 96" gets 6 leading spaces.
  // The max keeps a longer text from turning a negative difference into a huge unsigned count.
  df.insert(0, static_cast<std::size_t>(std::max(0, w.number - static_cast<int>(df.size()))), ' ');
  labelled(out, "df", df);
  labelled(out, "p of F change", stats::formatP(step.pChange, w.number));
  out.line();
  out.line("Analysis of variance");
  out.line();
  const std::array<TableColumn, 6> anova{{{"Source", 10, Align::left},
                                          {"Sum of squares", w.number},
                                          {"df", 10},
                                          {"Mean square", w.number},
                                          {"F", w.narrow},
                                          {"p", pWidth}}};
  out.tableHeading(anova);
  row(out, anova,
      {"Regression", value(step.regressionSs, w, w.number), count(step.regressionDf),
       figure(step.regressionMs, w, w.number), figure(step.f, w, w.narrow),
       stats::formatP(step.p, pWidth)});
  // Blank cells keep the row at six entries, one for each column of the table.
  row(out, anova,
      {"Residual", value(step.residualSs, w, w.number), count(step.residualDf),
       figure(step.residualMs, w, w.number), "", ""});
  row(out, anova, {"Total", value(step.totalSs, w, w.number), count(step.totalDf), "", "", ""});
  out.line();
  out.line("Coefficients");
  out.line();
  const std::array<TableColumn, 6> coefficients{{{"Variable", nameWidth, Align::left},
                                                 {"B", w.number},
                                                 {"SE of B", w.number},
                                                 {"Beta", w.narrow},
                                                 {"t", w.narrow},
                                                 {"p", pWidth}}};
  out.tableHeading(coefficients);
  // The predictors come in plan order and the constant last; a variable left out has no row. The
  // constant is tested for first because its `predictor` index means nothing, and its beta is left
  // blank instead of printed as undefined.
  for (const Coefficient<T>& c : step.coefficients) {
    row(out, coefficients,
        {c.constant ? std::string("Constant") : plan.names[c.predictor + 1],
         value(c.b, w, w.number), figure(c.se, w, w.number),
         c.constant ? std::string() : figure(c.beta, w, w.narrow), figure(c.t, w, w.narrow),
         stats::formatP(c.p, pWidth)});
  }
}

template <typename T>
void writeSummary(ReportWriter& out, const RegressionResult<T>& result, const Widths& w) {
  out.newPage();
  out.line("Summary of the steps");
  out.line();
  const int wide = std::max(w.narrow, 11);  // "R sq change"
  // The cells are formatted before the table is laid out, since the column widths depend on the
  // longest text in them.
  std::vector<std::vector<std::string>> cells;
  for (std::size_t s = 0; s < result.steps.size(); ++s) {
    const StepFigures<T>& step = result.steps[s];
    cells.push_back({std::to_string(s + 1), count(static_cast<std::int64_t>(step.entered.size())),
                     figure(step.rSquared, w, wide), value(step.rSquaredChange, w, wide),
                     figure(step.fChange, w, wide), count(step.df1), count(step.df2),
                     stats::formatP(step.pChange, pWidth)});
  }
  // The longest text in one column over all the steps, but not below `least`. The column numbers
  // follow the order of the cells above: 5 is df1, 6 is df2 and 7 is p.
  auto widest = [&cells](std::size_t column, int least) {
    int most = least;
    for (const auto& cellsOfStep : cells) {
      most = std::max(most, static_cast<int>(cellsOfStep[column].size()));
    }
    return most;
  };
  // df2 grows with the rows used (a million and more take 7 columns); df1 and p give it the
  // room their own figures do not need, so that the line still fits.
  int df1Width = 5;
  const int df2Width = widest(6, 6);
  int pColumns = pWidth;
  // The columns by which the line is too long, counting 7 gaps between 8 columns. With `wide` at
  // 14 and df2 at 6 the line takes 4 + 7 + 42 + 5 + 6 + 9 + 7 = 80; a df2 of seven digits makes it
  // 81.
  int over = 4 + 7 + 3 * wide + df1Width + df2Width + pColumns + 7 - ReportWriter::width;
  // Takes no more than df1 can spare and no more than is needed. If the line is 1 over and df1 has
  // one digit, 2 columns are spare, 1 is taken and p keeps its width. The inner max keeps the
  // upper bound of the clamp from falling below 0.
  const int fromDf1 = std::clamp(df1Width - widest(5, 3), 0, std::max(over, 0));
  df1Width -= fromDf1;
  over -= fromDf1;
  // Only what df1 could not give is asked of p, so `over` must be reduced first.
  pColumns -= std::clamp(pColumns - widest(7, 1), 0, std::max(over, 0));
  const std::array<TableColumn, 8> columns{{{"Step", 4},
                                            {"Entered", 7},
                                            {"R squared", wide},
                                            {"R sq change", wide},
                                            {"F change", wide},
                                            {"df1", df1Width},
                                            {"df2", df2Width},
                                            {"p", pColumns}}};
  out.tableHeading(columns);
  for (const auto& cellsOfStep : cells) row(out, columns, cellsOfStep);
}

}  // namespace

template <typename T>
void writeRegressionReport(ReportWriter& out, const RegressionResult<T>& result,
                           std::string_view dataText) {
  constexpr Widths w = widthsOf<T>();
  const RegressionPlan& plan = result.plan;
  out.newPage();
  out.paragraph(programs::printable(dataText));
  // The rows used are the count the model kept while it was fed, not the difference of the other
  // two.
  out.line("Rows read: " + count(result.rowsRead) + "   used: " + count(result.descriptives.rows) +
           "   left out for a missing value: " + count(result.rowsMissing));
  out.line("Dependent variable: " + plan.names[0]);
  if (!plan.constant)
    out.line("The model has no constant: the regression goes through the origin.");
  out.line();
  writeDescriptives(out, result, w);
  for (std::size_t s = 0; s < result.steps.size(); ++s) writeStep(out, result, s, w);
  writeSummary(out, result, w);
}

// The template's body is in this source file, so other units can link only to the types named
// here; a further number type needs its own line.
template void writeRegressionReport<float>(ReportWriter&, const RegressionResult<float>&,
                                           std::string_view);
template void writeRegressionReport<double>(ReportWriter&, const RegressionResult<double>&,
                                            std::string_view);

}  // namespace mibo::regr
