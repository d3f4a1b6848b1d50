/*
 * Compares the means of two groups of rows, for each requested column, by the pooled and the
 * unequal-variance t-test. One pass over the data feeds all tested columns: the grouping column
 * decides a row's group, and each valid value goes through that group's ExactOffset into its
 * running moments. After the pass, compare() turns the moments into both tests, and the report
 * shows the groups and then the tests. Reasons for a missing test are both printed and returned.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "Cells.h"
#include "ExactOffset.h"
#include "Sections.h"
#include "Tests.h"
#include "stats/Moments.h"
#include "stats/NumberFormat.h"

namespace mibo::miscstat {

namespace {

// One tested column: the moments of each group's exact offsets from the group's own first
// valid value, so that each mean keeps its digits however far apart the groups lie; the two
// origins differ by their exact decimal difference.
struct Tested {
  int column = 0;
  // In both arrays index 0 is the first group asked for, and the difference is that group minus
  // the other.
  ExactOffset offsets[2];
  stats::Moments<double> groups[2];
};

struct Comparison {
  long double difference = 0;
  TTest student;
  TTest welch;
  long double studentSe = 0;
  long double welchSe = 0;
  Interval studentInterval;
  Interval welchInterval;
  bool defined = false;
};

// The moments hold offsets, so the origin has to be added back: 100.1 and 100.3 have offsets 0 and
// 0.2 with mean 0.1, which gives 100.2. An undefined mean is passed on as it is.
stats::Figure<double> groupMean(const Tested& t, int g) {
  const auto m = stats::mean(t.groups[g]);
  if (!m.defined()) return m;
  return stats::finiteFigure<double>(t.offsets[g].origin() + static_cast<long double>(m.value));
}

// An SD of 2 over 16 values gives 0.5. No origin is needed, since shifting the values leaves their
// spread unchanged.
stats::Figure<double> standardError(const stats::Moments<double>& m) {
  const auto sd = stats::standardDeviation(m);
  if (!sd.defined()) return sd;
  return stats::finiteFigure<double>(sd.value / std::sqrt(static_cast<long double>(m.count)));
}

Comparison compare(const Tested& t) {
  Comparison c;
  const auto& a = t.groups[0];
  const auto& b = t.groups[1];
  // Both variances divide by n - 1, so a group with fewer than two values leaves nothing to test.
  if (a.count < 2 || b.count < 2) return c;
  c.defined = true;
  const long double na = static_cast<long double>(a.count);
  const long double nb = static_cast<long double>(b.count);
  // The origins are subtracted from each other before the offset means come in. Groups 10000000.1,
  // 10000000.3 and 10000000.2, 10000000.6 have origins differing by -0.1 and offset means 0.1 and
  // 0.2, so the result is -0.1 - 0.1 = -0.2.
  c.difference = originDifference(t.offsets[0], t.offsets[1]) +
                 ((a.mean + static_cast<long double>(a.origin)) -
                  (b.mean + static_cast<long double>(b.origin)));
  const long double df = na + nb - 2;
  // m2 is the sum of squared deviations from the mean. For 1, 2, 3 and 2, 4, 6 it is 2 and 8, so
  // the pooled variance is 10 / 4 = 2.5 and the standard error sqrt(2.5 * 2 / 3), about 1.29, on 4
  // df.
  const long double pooled = (a.m2 + b.m2) / df;
  c.studentSe = std::sqrt(pooled * (1 / na + 1 / nb));
  c.student = tTest(c.difference, c.studentSe, df);
  c.studentInterval = interval95(c.difference, c.studentSe, df);
  // Each group's own variance over its own n. In the same example these are 1/3 and 4/3; the
  // standard error is again about 1.29, as the groups are equal in size, but the df falls to
  // 50/17, about 2.94.
  const long double va = a.m2 / (na - 1) / na;
  const long double vb = b.m2 / (nb - 1) / nb;
  c.welchSe = std::sqrt(va + vb);
  // With no spread in either group the quotient would be 0 / 0, so the df is set to 0.
  const long double welchDf =
      va + vb > 0 ? (va + vb) * (va + vb) / (va * va / (na - 1) + vb * vb / (nb - 1)) : 0;
  c.welch = tTest(c.difference, c.welchSe, welchDf);
  c.welchInterval = interval95(c.difference, c.welchSe, welchDf);
  // Has to come after c.welch is assigned, which would overwrite it; it keeps the 0 chosen above
  // from being reported as a df.
  if (!(va + vb > 0)) c.welch.df = stats::undefinedFigure<double>(stats::Why::noVariation);
  return c;
}

constexpr int groupWidth = 16;
constexpr int nWidth = 8;
constexpr int labelWidth = 30;

}  // namespace

Problems writeGroupTest(const Request& request, formats::LineSource& source,
                        formats::DataReader& reader, const ProgressHook& progress,
                        formats::ReportWriter& report) {
  std::vector<Tested> tested(request.columns.size());
  for (std::size_t i = 0; i < tested.size(); ++i) tested[i].column = request.columns[i];
  std::int64_t groupRows[2] = {0, 0};
  const long rows = readEveryRow(source, reader, progress, [&] {
    if (missingAt(reader, request.groupColumn)) return;
    const double g = valueAt(reader, request.groupColumn);
    // Values match by exact equality of doubles. Rows with another group value are passed over,
    // and were the two values equal, the first group would take every matching row.
    const int group = g == request.groups[0].value ? 0 : g == request.groups[1].value ? 1 : -1;
    if (group < 0) return;
    // Counted before the tested columns are looked at, so it can exceed a column's n.
    ++groupRows[group];
    for (Tested& t : tested) {
      // Missing values drop out column by column, so n can differ between the columns of one
      // report.
      if (missingAt(reader, t.column)) continue;
      const double v = valueAt(reader, t.column);
      stats::addValue(t.groups[group],
                      static_cast<double>(t.offsets[group].offsetOf(textAt(reader, t.column), v)));
    }
  });

  const std::string groupBy = columnName(request.groupColumn);
  const std::string labels[2] = {valueLabel(request.groups[0].value),
                                 valueLabel(request.groups[1].value)};
  report.line("Two-group t-test");
  report.line();
  report.paragraph("Groups: " + groupBy + " = " + labels[0] + " (" + std::to_string(groupRows[0]) +
                   " rows) and " + groupBy + " = " + labels[1] + " (" +
                   std::to_string(groupRows[1]) + " rows).  Rows read: " + std::to_string(rows));

  Problems problems;
  for (std::size_t i = 0; i < tested.size(); ++i) {
    const Tested& t = tested[i];
    if (i > 0) report.newPage();
    report.line();
    report.line(columnName(t.column));
    report.line();
    const formats::TableColumn groupColumns[] = {{"Group", groupWidth, formats::Align::left},
                                                 {"n", nWidth},
                                                 {"Mean", figureWidth},
                                                 {"SD", figureWidth},
                                                 {"SE of mean", figureWidth}};
    report.tableHeading(groupColumns);
    for (int g = 0; g < 2; ++g) {
      const std::string cells[] = {labels[g], countCell(t.groups[g].count),
                                   figureCell(groupMean(t, g)),
                                   figureCell(stats::standardDeviation(t.groups[g])),
                                   figureCell(standardError(t.groups[g]))};
      const std::string_view views[] = {cells[0], cells[1], cells[2], cells[3], cells[4]};
      report.tableRow(groupColumns, views);
    }
    report.line();
    const Comparison c = compare(t);
    if (!c.defined) {
      std::string words = columnName(t.column) + ": ";
      for (int g = 0; g < 2; ++g) {
        // At least one group is short here, so a reason precedes the closing words: "group 1 has
        // one valid value; no t-test."
        if (t.groups[g].count < 2) {
          words += "group " + labels[g] + " has " +
                   (t.groups[g].count == 0 ? "no valid value" : "one valid value") + "; ";
        }
      }
      words += "no t-test.";
      problems.push_back(words);
      report.paragraph(words);
      continue;
    }
    const formats::TableColumn testColumns[] = {
        {"", labelWidth, formats::Align::left}, {"Student", figureWidth}, {"Welch", figureWidth}};
    report.tableHeading(testColumns);
    const auto difference = stats::finiteFigure<double>(c.difference);
    struct Row {
      std::string label, student, welch;
    };
    const Row testRows[] = {
        {"Mean difference (" + labels[0] + " - " + labels[1] + ")", figureCell(difference),
         figureCell(difference)},
        {"SE of the difference", figureCell(stats::finiteFigure<double>(c.studentSe)),
         figureCell(stats::finiteFigure<double>(c.welchSe))},
        {"t", figureCell(c.student.t), figureCell(c.welch.t)},
        {"df", countCell(t.groups[0].count + t.groups[1].count - 2), figureCell(c.welch.df)},
        {"p (two-sided)", stats::formatP(c.student.p, figureWidth),
         stats::formatP(c.welch.p, figureWidth)},
        {"95% confidence interval, lower", figureCell(c.studentInterval.lower),
         figureCell(c.welchInterval.lower)},
        {"95% confidence interval, upper", figureCell(c.studentInterval.upper),
         figureCell(c.welchInterval.upper)},
    };
    for (const Row& row : testRows) {
      std::string label = row.label;
      // Only the first label varies in length: 21 of its 30 characters are fixed, so group labels
      // of more than 9 characters together bring in the short form. The interval labels fill the
      // width exactly.
      if (static_cast<int>(label.size()) > labelWidth) label = "Mean difference";
      const std::string_view views[] = {label, row.student, row.welch};
      report.tableRow(testColumns, views);
    }
    report.line();
    report.line("Student: equal variances, pooled.  Welch: unequal variances.");
    if (!c.student.t.defined()) {
      const std::string words =
          columnName(t.column) + " has the same value in every valid row of both groups: no t.";
      problems.push_back(words);
      report.paragraph(words);
    }
  }
  return problems;
}

}  // namespace mibo::miscstat
