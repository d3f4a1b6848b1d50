// The crosstabulation's report on the reference cases, read back figure by figure and
// compared with R's chisq.test and fisher.test on the same data files, at the digits the
// report prints; the statistics themselves to nine digits.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ContingCase.h"
#include "CrossCounts.h"
#include "CrossReport.h"
#include "ReferenceFixture.h"
#include "formats/ReportWriter.h"

namespace mibo::test {
namespace {

using conting::CrossCounts;
using conting::CrossLayout;

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Blank text must return here: substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> words(std::string_view text) {
  // Braces, because parentheses would make this the declaration of a function named in.
  std::istringstream in{std::string(text)};
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The report's lines, CR LF taken off (every line must have one).
std::vector<std::string> reportLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    // Stops at a last line without its ending; npos + 2 would wrap round to 1 and the loop would
    // read the text again without end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A printed figure against the reference: `printed` empty where the report leaves the cell
// blank, which is right only where R has no figure (or an expected count of a row or column
// with no count).
void expectPrinted(const ReferenceFigures& f, const std::string& key, const std::string& printed,
                   double absolute, double relative) {
  SCOPED_TRACE(key + " printed \"" + printed + "\"");
  const std::optional<double>& want = referenceFigure(f, key);
  if (printed.empty() || printed == "undefined") {
    EXPECT_TRUE(!want || (key.find(".expected.") != std::string::npos && *want == 0));
    return;
  }
  ASSERT_TRUE(want.has_value());
  if (printed == "<.0001") {
    EXPECT_LT(*want, 0.0001);
    return;
  }
  // The two tolerances add up, and callers set one of them to 0, or both for an exact match. A
  // printed 33.33 against 33.3333 is off by 0.0033, within the 0.005 allowed for percents.
  const double got = std::stod(printed);
  EXPECT_LE(std::fabs(got - *want), absolute + relative * std::fabs(*want)) << *want;
}

// Each absolute tolerance is half a unit of the last printed decimal, the most that rounding can
// move a figure, plus a little for binary fractions.
constexpr double percentTolerance = 0.005 + 1e-9;  // two decimals
constexpr double pTolerance = 0.00005 + 1e-12;     // four decimals
// Relative, for figures printed to significant digits: half a unit in the seventh digit weighs
// most when the figure starts 1.000000, where it is 5e-7 of the value.
constexpr double statisticTolerance = 5e-7;        // seven significant digits
constexpr double expectedTolerance = 5e-6;         // six

// Reads every figure of one table's part of the report; returns how many cells it read.
int checkTablePart(const ReferenceFigures& f, const std::string& prefix,
                   const std::vector<std::string>& lines) {
  const std::map<std::string, std::string> cellKeys = {{"Count", "count"},
                                                       {"Row %", "rowpct"},
                                                       {"Col %", "colpct"},
                                                       {"Total %", "totpct"},
                                                       {"Expected", "expected"}};
  std::vector<std::string> headings;
  // The label holds over several lines, because a line whose label field is blank belongs to the
  // row named last.
  std::string row;
  int cells = 0;
  bool inTable = false;
  for (const std::string& line : lines) {
    // A heading line opens the table or its next panel, so the columns named before it are
    // dropped. Column fields are 10 wide with one blank between them, starting at 18, 29, 40 and
    // so on.
    if (line.rfind("     Row", 0) == 0) {
      headings.clear();
      for (std::size_t at = 18; at < line.size(); at += 11) {
        headings.push_back(trimmed(line.substr(at, 10)));
      }
      inTable = true;
      continue;
    }
    // A rule of dashes is skipped inside the table; only an empty line ends it, and the lines
    // after that are tried as statistics.
    if (line.empty() || line.rfind("----", 0) == 0) {
      if (line.empty()) inTable = false;
      continue;
    }
    if (inTable) {
      if (!trimmed(line.substr(0, 8)).empty()) row = trimmed(line.substr(0, 8));
      const std::string figure = trimmed(line.substr(9, 8));
      for (std::size_t j = 0; j < headings.size(); ++j) {
        const std::size_t at = 18 + 11 * j;
        // A line may end before its last columns; such a cell reads as blank, where substr past
        // the end would throw.
        const std::string printed = at < line.size() ? trimmed(line.substr(at, 10)) : "";
        const std::string& column = headings[j];
        std::string key;
        const bool totalRow = row == "Total";
        const bool totalColumn = column == "Total";
        if (figure == "Count") {
          // Row 2 under column 3 gives "count.r2.c3", the row's total "rowtotal.r2", the column's
          // "coltotal.c3", and the corner where both totals meet is "n".
          key = totalRow && totalColumn ? "n"
                : totalRow              ? "coltotal.c" + column
                : totalColumn           ? "rowtotal.r" + row
                                        : "count.r" + row + ".c" + column;
        } else if (totalRow || totalColumn) {
          // The margins' percents: their share of all counts (and 100 across a row).
          const std::optional<double>& n = referenceFigure(f, prefix + ".n");
          const double part = totalRow && totalColumn ? *n
                              : totalRow ? *referenceFigure(f, prefix + ".coltotal.c" + column)
                                         : *referenceFigure(f, prefix + ".rowtotal.r" + row);
          // A row total of 30 in 120 counts must print 25.00. With n at 0 this is 0 / 0, not a
          // number, and no printed figure comes near that.
          double want = 100 * part / *n;
          // In the total column a row's percent is of the row itself, not of all counts.
          if (figure == "Row %" && totalColumn) want = 100;
          // A blank fails only on a "Row %" line whose margin has counts; on the other lines a
          // margin may be left blank.
          if (printed.empty()) {
            EXPECT_FALSE(*n > 0 && part > 0 && figure == "Row %") << prefix << " " << row;
          } else {
            EXPECT_NEAR(std::stod(printed), want, percentTolerance) << prefix << " " << row;
          }
          // Blank cells count too, so the caller's total checks that each line and column was
          // there, not that each held a figure.
          ++cells;
          continue;
        } else {
          // A figure label not in cellKeys makes at() throw, which fails the test.
          key = cellKeys.at(figure) + ".r" + row + ".c" + column;
        }
        const double relative = figure == "Expected" ? expectedTolerance : 0;
        // Counts must match exactly, expected counts within a relative tolerance and percents
        // within an absolute one.
        const double absolute = figure == "Count" ? 0 : figure == "Expected" ? 0 : percentTolerance;
        expectPrinted(f, prefix + "." + key, printed, absolute, relative);
        ++cells;
      }
      continue;
    }
    // Checks the line only if it starts with this name and a blank follows; the length test comes
    // first so that the index stays within the line. Three words from position 34 are the
    // statistic, its degrees of freedom and p. With a single word, such as "undefined", that word
    // is checked as both statistic and p, so the reference must then have neither.
    const auto testLine = [&](std::string_view name, const std::string& key) {
      if (line.rfind(name, 0) != 0 || line.size() < 34 || line[name.size()] != ' ') return;
      const std::vector<std::string> w = words(line.substr(34));
      ASSERT_FALSE(w.empty()) << line;
      expectPrinted(f, prefix + "." + key + ".chisq", w[0], 0, statisticTolerance);
      if (w.size() == 3) {
        expectPrinted(f, prefix + "." + key + ".df", w[1], 0, 0);
        expectPrinted(f, prefix + "." + key + ".p", w[2], pTolerance, 0);
      } else {
        expectPrinted(f, prefix + "." + key + ".p", w.back(), pTolerance, 0);
      }
    };
    testLine("Pearson chi-square", "pearson");
    testLine("Likelihood-ratio chi-square", "lr");
    testLine("Continuity-corrected chi-square", "yates");
    // For lines with one value, which starts at position 34, or at 56 after the longer names of
    // Fisher's test. A line that is absent goes unnoticed here; the caller checks that Fisher's is
    // there when it should be.
    const auto valueLine = [&](std::string_view name, const std::string& key, std::size_t at,
                               double absolute, double relative) {
      if (line.rfind(name, 0) != 0 || line.size() <= at) return;
      expectPrinted(f, prefix + "." + key, trimmed(line.substr(at)), absolute, relative);
    };
    valueLine("Fisher's exact test, two-sided", "fisher.p_two_sided", 56, pTolerance, 0);
    valueLine("Fisher's exact test, first cell as small", "fisher.p_less", 56, pTolerance, 0);
    valueLine("Fisher's exact test, first cell as large", "fisher.p_greater", 56, pTolerance, 0);
    valueLine("Phi", "phi", 34, 0, statisticTolerance);
    valueLine("Cramer's V", "cramerv", 34, 0, statisticTolerance);
    valueLine("Contingency coefficient", "contingency", 34, 0, statisticTolerance);
  }
  return cells;
}

bool holds(const std::vector<std::string>& lines, std::string_view text) {
  // The text must stand within one line; a phrase broken over two is not found.
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The parameter is the name shared by a case's ".expected" figures and ".dat" rows.
class CrossReference : public ::testing::TestWithParam<const char*> {};

// Works in two passes over one count of the rows: the written report is split into parts and its
// printed figures are read back, then the statistics are computed again from the same counts and
// compared unrounded. The first pass tests the printing, the second the arithmetic.
TEST_P(CrossReference, EveryPrintedFigureAgreesWithTheReferenceSystem) {
  const std::string base = std::string(MIBO_REFERENCE_DIR) + "/conting/" + GetParam();
  const ReferenceFigures f = readReferenceFigures(base + ".expected");
  const CrossLayout layout = layoutOf(f);
  formats::StringLineSource source(readText(base + ".dat"), GetParam());
  const CrossCounts counts = conting::countRows(source, layout);
  EXPECT_EQ(counts.rowsRead, whole(f, "rows.read"));
  EXPECT_EQ(counts.rowsUsed, whole(f, "rows.used"));
  EXPECT_EQ(counts.rowsMissing, whole(f, "rows.missing"));

  formats::StringSink sink;
  formats::ReportWriter writer(sink);
  conting::writeCrossReport(writer, counts);
  const std::vector<std::string> lines = reportLines(sink.text());

  // The parts of the report, each after its page break: a table's title names it.
  std::map<std::string, std::vector<std::string>> parts;
  // Empty means that the next line is a title and decides the part. A form feed on a line of its
  // own empties it again.
  std::string part;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u);
    if (line == "\f") {
      part.clear();
      continue;
    }
    if (part.empty()) {
      if (line == "Crosstabulation" || line == "Crosstabulation summed over the layers") {
        part = "total";
      } else if (line.rfind("Crosstabulation for layer ", 0) == 0) {
        // The fourth word is the layer's category, so a title for layer 2 gives "layer2", the
        // prefix its reference figures carry.
        part = "layer" + words(line)[3];
      } else {
        part = "end";
      }
    }
    // Pages with the same title are gathered into one part, in the order they were printed.
    parts[part].push_back(line);
  }
  // Layers 1 to 3 make five parts: one for each layer, the total and the end. Without layers there
  // are two.
  const int layers = layout.layer ? layout.layer->highest - layout.layer->lowest + 1 : 0;
  ASSERT_EQ(parts.size(), static_cast<std::size_t>(layers + 2));
  for (const auto& part : parts) {
    // Named copies, not structured bindings: the checks below capture them in a lambda.
    const std::string& prefix = part.first;
    const auto& text = part.second;
    if (prefix == "end") continue;
    SCOPED_TRACE(prefix);
    // Two rows and two columns must give 2 * 3 * 5 + 3 * 2 = 36 figures.
    const int rows = whole(f, prefix + ".rows");
    const int columns = whole(f, prefix + ".columns");
    // Five figures for each cell and row total, two for each total of the totals row.
    EXPECT_EQ(checkTablePart(f, prefix, text), rows * (columns + 1) * 5 + (columns + 1) * 2);

    const double n = *referenceFigure(f, prefix + ".n");
    // A table with no counts at all must not carry the note on empty rows and columns, hence the
    // test of n below.
    const bool empties = whole(f, prefix + ".rows_nonempty") < rows ||
                         whole(f, prefix + ".columns_nonempty") < columns;
    EXPECT_EQ(holds(text, " no count: shown, and left out"), n > 0 && empties);
    const double cellsUsed = *referenceFigure(f, prefix + ".expected.cells");
    // The warning is due when more than a fifth of the cells used expect less than 5, or one
    // expects less than 1. Of 6 cells the limit is 1.2, so two low ones warn and one does not.
    const bool warn = n > 0 && (whole(f, prefix + ".expected.below5") > cellsUsed / 5 ||
                                whole(f, prefix + ".expected.below1") > 0);
    EXPECT_EQ(holds(text, "Warning: "), warn);
    EXPECT_EQ(holds(text, "Fisher's exact test, two-sided"),
              f.count(prefix + ".fisher.p_two_sided") != 0);

    // The statistics to nine digits, before any rounding for the report.
    const int layer = prefix == "total" ? -1 : std::stoi(prefix.substr(5)) - layout.layer->lowest;
    const auto s = stats::contingencyStatistics(conting::layerTable(counts, layer));
    // A name of its own: a lambda may not capture a structured binding before clang 16.
    const std::string& partName = prefix;
    const auto near = [&](const stats::Figure<double>& got, const std::string& key) {
      const std::optional<double>& want = referenceFigure(f, partName + "." + key);
      // Both sides must agree on whether the figure exists at all. A failure leaves only this
      // lambda, so the other statistics are still compared.
      ASSERT_EQ(got.defined(), want.has_value()) << key;
      if (want) {
        // The small absolute term gives room where the reference is 0 and the relative one
        // vanishes.
        EXPECT_NEAR(got.value, *want, 1e-9 * std::fabs(*want) + 1e-15) << key;
      }
    };
    near(s.pearson.statistic, "pearson.chisq");
    near(s.pearson.p, "pearson.p");
    near(s.likelihoodRatio.statistic, "lr.chisq");
    near(s.likelihoodRatio.p, "lr.p");
    near(s.phi, "phi");
    near(s.cramersV, "cramerv");
    near(s.contingencyCoefficient, "contingency");
    // The continuity correction and Fisher's test are compared only where the statistics mark the
    // table as two by two.
    if (s.twoByTwo) {
      near(s.continuityCorrected.statistic, "yates.chisq");
      near(s.fisher.twoSided, "fisher.p_two_sided");
      near(s.fisher.less, "fisher.p_less");
      near(s.fisher.greater, "fisher.p_greater");
    }
  }
  const std::vector<std::string>& end = parts["end"];
  EXPECT_TRUE(holds(end, "Rows read:    " + std::to_string(whole(f, "rows.read"))));
  EXPECT_TRUE(holds(end, "Rows used:    " + std::to_string(whole(f, "rows.used"))));
  EXPECT_TRUE(holds(end, "Rows missing: " + std::to_string(whole(f, "rows.missing"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossReference,
                         ::testing::Values("t2x2", "t2x5", "t4x3layer", "empty", "small", "sparse",
                                           "layer2x2"));

}  // namespace
}  // namespace mibo::test
