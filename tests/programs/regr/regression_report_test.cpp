/*
 * Runs regressions from control files and checks the words of the outcome: the report's text, or
 * the error thrown in its place. Most report tests render into a string, cut it into lines and
 * search those, so width, digits and wording are judged as a reader sees them. The control files
 * come from the reference folder or are written to a scratch folder inside the test, where a few
 * rows are enough to provoke a given message. The figures themselves are hardly checked here,
 * beyond the digits of one R squared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegressionReport.h"
#include "RunControlFile.h"
#include "formats/ByteSink.h"
#include "formats/ReportWriter.h"

namespace mibo {
namespace {

// T sets the precision of the calculation and, through the result's type, the number of digits
// printed.
template <typename T>
std::string reportOf(const std::string& control) {
  const regr::RegressionResult<T> result = test::regressionOfControlFile<T>(control);
  formats::StringSink sink;
  formats::ReportWriter out(sink);
  regr::writeRegressionReport(out, result, "Data File: x.dat");
  return sink.text();
}

// Cuts at each CR LF and drops the pair. "a\r\nb\r\n" gives "a" and "b" and ends at position 6,
// the size of the text; a last line without its CR LF is not returned but fails the check. A lone
// LF stays inside its line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  EXPECT_EQ(at, text.size()) << "every line ends in CR LF";
  return lines;
}

// Looks within one line at a time, so a phrase that the report breaks over two lines is not found.
bool holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(RegressionReport, TellsTheLeftOutVariableAndTheEmptyStepInLinesThatFit) {
  const std::string folder = std::string(MIBO_REFERENCE_DIR) + "/regr/";
  // Both cases must have the same row counts and leave out the same variable, since one set of
  // expectations serves the two.
  for (const std::string& text :
       {reportOf<double>(folder + "hier3.ctl"), reportOf<float>(folder + "emptystep.ctl")}) {
    const std::vector<std::string> lines = linesOf(text);
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 80u) << line;
      // A plain search for letters: a variable named "finance" in these cases would fail it,
      // though no figure is wrong.
      EXPECT_EQ(line.find("nan"), std::string::npos) << line;
      EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
    EXPECT_TRUE(holds(lines, "Left out: combo, which the variables before it explain"));
    EXPECT_TRUE(holds(lines, "Rows read: 48   used: 42   left out for a missing value: 6"));
    EXPECT_TRUE(holds(lines, "Summary of the steps"));
  }
  const std::vector<std::string> empty = linesOf(reportOf<float>(folder + "emptystep.ctl"));
  EXPECT_TRUE(holds(empty, "No new variable entered at this step: its R squared change is 0."));
}

TEST(RegressionReport, DigitsFollowThePrecision) {
  const std::string folder = std::string(MIBO_REFERENCE_DIR) + "/regr/";
  // R squared of step 1 is 0.165539622254752.
  EXPECT_TRUE(holds(linesOf(reportOf<double>(folder + "hier3.ctl")), "0.1655396223"));
  const std::vector<std::string> single = linesOf(reportOf<float>(folder + "hier3.ctl"));
  EXPECT_TRUE(holds(single, "0.1655396"));
  // The line above would also match a longer number, so this one proves that the digits stop at
  // seven.
  EXPECT_FALSE(holds(single, "0.16553962"));
}

// A name holding a control character, and a long file name, still make lines of a report.
TEST(RegressionReport, UsersTextsThatNoLineCouldHoldAreMadePrintable) {
  test::ScratchFolder folder;
  folder.write("r.ctl",
               "R.OUT\nEND\nANALYSIS REGRESSION\nVARIABLES 2\nNAMES y x\x01\nDEPENDENT 1\nSTEP 2\n"
               "DATA\n1 2\n2 1\n3 4\n4 4\n");
  const regr::RegressionResult<double> result =
      test::regressionOfControlFile<double>(folder.file("r.ctl"));
  formats::StringSink sink;
  formats::ReportWriter out(sink);
  // 132 characters before the report treats them, well over the 80 allowed, with a control
  // character at the very end.
  regr::writeRegressionReport(out, result, "Data File: " + std::string(120, 'D') + "\x1b");
  const std::vector<std::string> lines = linesOf(sink.text());
  // The control character in the name is printed as a question mark.
  EXPECT_TRUE(holds(lines, "Entered: x?"));
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

struct Refused {
  const char* rows;
  const char* message;
};

TEST(RegressionRun, DataThatAllowNoRegressionAreToldInPlainWords) {
  // In the first case y is 5 throughout. In the second, two rows face two coefficients, the slope
  // and the constant, which leaves no residual degrees of freedom. In the third, each row has a -1
  // outside the range 0 to 10, once in y and once in x, so both are read and neither is used.
  const Refused cases[] = {
      {"5 1\n5 2\n5 3\n",
       "The dependent variable y has the same value in every row used: there is nothing to "
       "explain."},
      {"1 1\n2 2\n",
       "Only 2 rows could be used for 1 variable and the constant: a regression "
       "needs more rows than that."},
      {"-1 1\n2 -1\n", "No row has a valid value in every variable used (2 rows read)."},
  };
  for (const Refused& c : cases) {
    test::ScratchFolder folder;
    folder.write("r.ctl", std::string("R.OUT\nEND\nANALYSIS REGRESSION\nVARIABLES 2\nNAMES y x\n"
                                      "DEPENDENT y\nSTEP x\nMISSING y 0 10\nMISSING x 0 10\n"
                                      "DATA\n") +
                              c.rows);
    try {
      (void)test::regressionOfControlFile<double>(folder.file("r.ctl"));
      // Reached only when the regression succeeds; an exception of another type escapes the
      // handler and fails the test by itself.
      ADD_FAILURE() << c.message;
    } catch (const regr::RegressionError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(RegressionRun, AValueBeyondSinglePrecisionIsAProblemOfItsRow) {
  test::ScratchFolder folder;
  folder.write("r.ctl",
               "R.OUT\nEND\nANALYSIS REGRESSION\nVARIABLES 2\nDEPENDENT 1\nSTEP 2\nDATA\n"
               "1 2\n2 1e39\n3 4\n");
  // A double holds 1e39, while the largest float is about 3.4e38, so the same file must pass here
  // and be refused below.
  EXPECT_NO_THROW((void)test::regressionOfControlFile<double>(folder.file("r.ctl")));
  try {
    (void)test::regressionOfControlFile<float>(folder.file("r.ctl"));
    ADD_FAILURE();
  } catch (const formats::FormatError& error) {
    EXPECT_EQ(error.problem().line, 9);
    EXPECT_EQ(error.problem().column, 3);
    EXPECT_EQ(error.problem().message,
              "\"1e39\" is beyond the range of numbers in single precision (value 2)");
  }
}

// Residual df of a million and more (the rows used, less the model), up to a hundred million,
// still make a summary of the steps that fits in 80 columns, in both precisions, and print
// whole.
TEST(RegressionReport, ResidualDfOfManyMillionsFitTheSummary) {
  const std::string folder = std::string(MIBO_REFERENCE_DIR) + "/regr/";
  for (const std::int64_t df2 :
       {std::int64_t{999999}, std::int64_t{9999979}, std::int64_t{99999979}}) {
    // Takes the result by value and overwrites the df in that copy after the calculation, which
    // spares the test millions of rows. The other figures stay those of the small case, so only
    // the layout means anything here.
    auto summaryOf = [df2](auto result) {
      for (auto& step : result.steps) step.df2 = df2;
      formats::StringSink sink;
      formats::ReportWriter out(sink);
      regr::writeRegressionReport(out, result, "Data File: x.dat");
      return linesOf(sink.text());
    };
    for (const std::vector<std::string>& lines :
         {summaryOf(test::regressionOfControlFile<double>(folder + "hier3.ctl")),
          summaryOf(test::regressionOfControlFile<float>(folder + "hier3.ctl"))}) {
      for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
      // The blanks on both sides show that the number is neither cut nor run into its neighbour.
      EXPECT_TRUE(holds(lines, " " + std::to_string(df2) + " ")) << df2;
    }
  }
}

}  // namespace
}  // namespace mibo
