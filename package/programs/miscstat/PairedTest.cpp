/*
 * Tests, for each pair of columns asked for, whether their mean difference is zero. In one pass
 * addRow() feeds the pairs independently, so a row with a gap in one pair can still count in
 * another. The t-test rests on the moments of the row-by-row differences; the columns' own moments
 * and co-moments serve the means, SDs and correlation printed with it. A pair that cannot be
 * tested still gets its table, and the reason is printed and returned.
 */
#include <cmath>
#include <cstdint>
#include <string_view>

#include "Cells.h"
#include "ExactOffset.h"
#include "Sections.h"
#include "Tests.h"
#include "stats/CoMoments.h"
#include "stats/Moments.h"
#include "stats/NumberFormat.h"

namespace mibo::miscstat {

namespace {

// One pair of columns on the rows where both are valid: each column's moments, their
// co-moments, and the moments of the differences, each difference taken exactly.
struct Pair {
  int first = 0;
  int second = 0;
  ExactOffset offsets[2];
  stats::Moments<double> columns[2];
  stats::CoMoments<double> together;
  stats::Moments<double> differences;
};

void addRow(Pair& p, const formats::DataReader& reader) {
  // Comes before offsetOf, which would otherwise fix an origin from a row that is not used. It
  // also keeps n the same for both columns, the co-moments and the differences.
  if (missingAt(reader, p.first) || missingAt(reader, p.second)) return;
  const double a = valueAt(reader, p.first);
  const double b = valueAt(reader, p.second);
  const std::string_view textA = textAt(reader, p.first);
  const std::string_view textB = textAt(reader, p.second);
  const double offsetA = static_cast<double>(p.offsets[0].offsetOf(textA, a));
  const double offsetB = static_cast<double>(p.offsets[1].offsetOf(textB, b));
  stats::addValue(p.columns[0], offsetA);
  stats::addValue(p.columns[1], offsetB);
  stats::addPair(p.together, offsetA, offsetB);
  // Not offsetA - offsetB, since the two offsets have different origins: for rows 5.1, 3.0 and
  // 5.4, 3.1 the offsets differ by 0 and 0.2, the values by 2.1 and 2.3.
  stats::addValue(p.differences, static_cast<double>(exactDifference(textA, a, textB, b)));
}

// The SDs and the correlation need no such step back to the origin, as a shift changes neither.
stats::Figure<double> columnMean(const Pair& p, int i) {
  const auto m = stats::mean(p.columns[i]);
  if (!m.defined()) return m;
  return stats::finiteFigure<double>(p.offsets[i].origin() + static_cast<long double>(m.value));
}

constexpr int labelWidth = 36;

}  // namespace

Problems writePairedTest(const Request& request, formats::LineSource& source,
                         formats::DataReader& reader, const ProgressHook& progress,
                         formats::ReportWriter& report) {
  // Columns 2, 3, 3, 4 make the pairs 2 with 3 and 3 with 4. An odd column at the end would be
  // dropped.
  std::vector<Pair> pairs(request.columns.size() / 2);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    pairs[i].first = request.columns[2 * i];
    pairs[i].second = request.columns[2 * i + 1];
  }
  const long rows = readEveryRow(source, reader, progress, [&] {
    for (Pair& p : pairs) addRow(p, reader);
  });

  report.line("Paired t-test");
  report.line();
  report.paragraph("Each pair on the rows where both values are valid.  Rows read: " +
                   std::to_string(rows));
  Problems problems;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    if (i > 0) report.newPage();
    const std::string a = columnName(p.first);
    const std::string b = columnName(p.second);
    report.line();
    report.line(a + " and " + b);
    report.line();
    const formats::TableColumn columns[] = {{"", labelWidth, formats::Align::left},
                                            {"", figureWidth}};
    const std::int64_t n = p.differences.count;
    const auto sd = stats::standardDeviation(p.differences);
    // Starts as sd so that an undefined SD passes its reason on. Differences 1, 2, 3 have mean 2
    // and SD 1, hence an SE of 1 / sqrt(3), about 0.58, and a t of about 3.46 on 2 df.
    stats::Figure<double> se = sd;
    if (sd.defined()) {
      se = stats::finiteFigure<double>(sd.value / std::sqrt(static_cast<long double>(n)));
    }
    const auto meanDifference = stats::mean(p.differences);
    const long double difference = meanDifference.defined() ? meanDifference.value : 0;
    const long double error = se.defined() ? se.value : 0;
    // Called even with no pair or one, when n - 1 is -1 or 0, so tTest and interval95 have to
    // accept such a df.
    const TTest test = tTest(difference, error, static_cast<long double>(n - 1));
    const Interval interval = interval95(difference, error, static_cast<long double>(n - 1));
    struct Row {
      std::string label, cell;
    };
    // The label of the mean difference leaves out the first 7 characters of both column names;
    // substr throws if a name is shorter than that.
    const Row lines[] = {
        {"Pairs (n)", countCell(n)},
        {"Mean of " + a, figureCell(columnMean(p, 0))},
        {"Mean of " + b, figureCell(columnMean(p, 1))},
        {"SD of " + a, figureCell(stats::standardDeviation(p.columns[0]))},
        {"SD of " + b, figureCell(stats::standardDeviation(p.columns[1]))},
        {"Correlation", figureCell(stats::correlation(p.together))},
        {"Mean difference (" + a.substr(7) + " - " + b.substr(7) + ")", figureCell(meanDifference)},
        {"SD of the differences", figureCell(sd)},
        {"SE of the mean difference", figureCell(se)},
        {"t", figureCell(test.t)},
        {"df", n >= 2 ? countCell(n - 1) : figureCell(test.df)},
        {"p (two-sided)", stats::formatP(test.p, figureWidth)},
        {"95% confidence interval, lower", figureCell(interval.lower)},
        {"95% confidence interval, upper", figureCell(interval.upper)},
    };
    for (const Row& row : lines) {
      const std::string_view views[] = {row.label, row.cell};
      report.tableRow(columns, views);
    }
    std::string words;
    // Too few rows are looked for first, so that they are the reason given even if t is undefined
    // as well.
    if (n < 2) {
      words = a + " and " + b + ": " + (n == 0 ? "no row" : "one row") +
              " with both values: no t-test.";
    } else if (!test.t.defined()) {
      words = a + " and " + b + ": the difference is the same in every pair: no t-test.";
    }
    if (!words.empty()) {
      problems.push_back(words);
      report.line();
      report.paragraph(words);
    }
  }
  return problems;
}

}  // namespace mibo::miscstat
