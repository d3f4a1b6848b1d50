// The coding tables and a coded file against R (tests/reference/indvars): contr.treatment
// with the last category as the base, contr.sum and contr.poly; the file written from
// coded.ctl value for value; and a regression on the codes of the written file giving the
// one-way analysis of variance's F.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "Coding.h"
#include "DummyCoding.h"
#include "ReferenceFixture.h"
#include "RegressionRun.h"
#include "formats/ByteSink.h"
#include "formats/ControlHeader.h"
#include "formats/ControlSection.h"
#include "regr/RunControlFile.h"

namespace mibo {
namespace {

const std::string folder = std::string(MIBO_REFERENCE_DIR) + "/indvars/";

// For figures that must exist. An NA throws with its key, which fails the test by name; where NA
// is a valid expectation, referenceFigure is called directly.
double figureOf(const test::ReferenceFigures& figures, const std::string& key) {
  const std::optional<double>& v = test::referenceFigure(figures, key);
  if (!v) throw std::runtime_error("NA at " + key);
  return *v;
}

// A scheme turns k categories into k rows of k - 1 codes, so 3 categories give 3 rows of 2. Keys
// count from 1: i = 1 and j = 0 of the dummy scheme for k = 3 is looked up as dummy.k3.cat2.code1.
TEST(CodingReference, EachSchemeGivesRsContrasts) {
  const test::ReferenceFigures expected = test::readReferenceFigures(folder + "tables.expected");
  const std::pair<const char*, formats::CodeScheme> schemes[] = {
      {"dummy", formats::CodeScheme::dummy},
      {"effect", formats::CodeScheme::effect},
      {"orthogonal", formats::CodeScheme::orthogonal}};
  for (const auto& [word, scheme] : schemes) {
    for (std::size_t k = 2; k <= 5; ++k) {
      const auto codes = indvars::codesOf(scheme, k);
      ASSERT_EQ(codes.size(), k);
      for (std::size_t i = 0; i < k; ++i) {
        ASSERT_EQ(codes[i].size(), k - 1);
        for (std::size_t j = 0; j + 1 < k; ++j) {
          const std::string key = std::string(word) + ".k" + std::to_string(k) + ".cat" +
                                  std::to_string(i + 1) + ".code" + std::to_string(j + 1);
          EXPECT_NEAR(codes[i][j], figureOf(expected, key), 1e-14) << key;
        }
      }
    }
  }
  // Categories spaced unevenly are coded by their rank.
  const auto ranked = indvars::codesOf(formats::CodeScheme::orthogonal, 4);
  // codesOf receives the number of categories and not their values, so uneven spacing cannot
  // change the table.
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      EXPECT_NEAR(ranked[i][j],
                  figureOf(expected, "orthogonal.ranked.cat" + std::to_string(i + 1) + ".code" +
                                         std::to_string(j + 1)),
                  1e-14);
}

// Rounding errors grow with the number of categories, so the largest number allowed is the hardest
// case. The tolerance is wider than for the small tables because each sum adds up k rounded
// products.
TEST(CodingReference, OrthogonalCodesStayOrthogonalForManyCategories) {
  const std::size_t k = indvars::mostCategories;
  const auto codes = indvars::codesOf(formats::CodeScheme::orthogonal, k);
  for (std::size_t a = 0; a + 1 < k; ++a) {
    // Starting b at a takes each pair once and includes each column with itself, where the product
    // must be 1: the codes are scaled to unit length as well as being orthogonal. The sum of 0
    // makes each column orthogonal to the constant too.
    for (std::size_t b = a; b + 1 < k; ++b) {
      double dot = 0;
      double sum = 0;
      for (std::size_t i = 0; i < k; ++i) {
        dot += codes[i][a] * codes[i][b];
        sum += codes[i][b];
      }
      EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-10) << a << " " << b;
      EXPECT_NEAR(sum, 0.0, 1e-10) << b;
    }
  }
}

struct Coded {
  formats::ControlSection section;
  indvars::DummyPlan plan;
  std::string written;
};

// Runs the coding in its two passes over the data. The first finds the categories, which decide
// how many code columns there are; that is unknown until the last row is read, so no row can be
// written before the second pass.
Coded codedFile() {
  Coded result;
  test::OpenFile control(folder + "coded.ctl");
  formats::FdLineSource source(control.fd, "coded.ctl");
  formats::readControlHeader(source);
  formats::SectionReading reading = formats::readControlSection(source);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // one.
  EXPECT_TRUE(reading.problems.empty());
  result.section = reading.section;
  {
    test::OpenFile data(folder + result.section.dataName);
    formats::FdLineSource rows(data.fd, result.section.dataName);
    result.plan = indvars::categoriesOf(result.section, rows);
  }
  // Opened again because the first pass has read its source to the end.
  test::OpenFile data(folder + result.section.dataName);
  formats::FdLineSource rows(data.fd, result.section.dataName);
  formats::StringSink sink;
  // Both passes must see the same number of rows, or the plan would not describe the file written.
  EXPECT_EQ(indvars::writeCodedRows(result.section, result.plan, rows, sink), result.plan.rows);
  result.written = sink.text();
  return result;
}

// Checks the plan first and then the written text, so a failure shows whether the codes were
// computed wrongly or written wrongly.
TEST(CodingReference, TheCodedFileHoldsTheRowsThenTheCodesOfEachColumn) {
  const test::ReferenceFigures expected = test::readReferenceFigures(folder + "coded.expected");
  const Coded coded = codedFile();
  for (const indvars::CodedColumn& column : coded.plan.coded) {
    const std::string p = "code." + column.name + ".";
    EXPECT_EQ(column.categories.size(), figureOf(expected, p + "categories"));
    EXPECT_EQ(column.missing, figureOf(expected, p + "missing"));
    for (std::size_t i = 0; i < column.categories.size(); ++i) {
      const std::string c = p + "cat" + std::to_string(i + 1) + ".";
      EXPECT_EQ(column.categories[i], figureOf(expected, c + "value"));
      EXPECT_EQ(column.counts[i], figureOf(expected, c + "count"));
      for (std::size_t j = 0; j < column.codes[i].size(); ++j)
        EXPECT_NEAR(column.codes[i][j], figureOf(expected, c + "code" + std::to_string(j + 1)),
                    1e-14);
    }
  }
  std::istringstream lines(coded.written);
  std::string line;
  int rowNumber = 0;
  const int columns = static_cast<int>(figureOf(expected, "written.columns"));
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    // getline cuts at the LF and leaves the CR, which shows that lines end in CR LF. Extraction
    // below treats the CR as white space, so it does not become a value.
    ASSERT_EQ(line.back(), '\r');
    ++rowNumber;
    std::istringstream values(line);
    double v = 0;
    int col = 0;
    while (values >> v) {
      ++col;
      const std::string key =
          "written.row" + std::to_string(rowNumber) + ".col" + std::to_string(col);
      // R's NA marks a place where the file has to hold missingCode, so it is an expectation of
      // its own and not a gap in the reference.
      const std::optional<double>& want = test::referenceFigure(expected, key);
      if (want) {
        EXPECT_NEAR(v, *want, 1e-14) << key;
      } else {
        EXPECT_EQ(v, indvars::missingCode) << key;
      }
    }
    // Extraction also stops at text that is not a number, so this count catches a broken line as
    // well as a short or long one.
    EXPECT_EQ(col, columns) << rowNumber;
  }
  EXPECT_EQ(rowNumber, figureOf(expected, "written.rows"));
}

// The written file, read by the regression program with the codes of one column as its only
// step: the regression's F is the one-way F of the same rows.
TEST(CodingReference, ARegressionOnTheCodesGivesTheOneWayF) {
  const test::ReferenceFigures expected = test::readReferenceFigures(folder + "coded.expected");
  const Coded coded = codedFile();
  test::ScratchFolder scratch;
  scratch.write("coded.new", coded.written);
  // The number of the first code column, counted from 1. It runs on through the loop below, so
  // each coded column takes up where the one before ended: with 2 original columns and two codes
  // for the first, that one has 3 and 4 and the next starts at 5.
  int next = coded.plan.originalColumns + 1;
  // The control file has to declare the columns of the whole file, including the codes that the
  // current step leaves out.
  const int total = next - 1 + [&] {
    int n = 0;
    for (const auto& column : coded.plan.coded) n += static_cast<int>(column.newNames.size());
    return n;
  }();
  for (const indvars::CodedColumn& column : coded.plan.coded) {
    std::string step = "STEP";
    std::string marks;
    for (std::size_t j = 0; j < column.newNames.size(); ++j, ++next) {
      step += " " + std::to_string(next);
      // The valid range -1 to 1 takes in the codes of the schemes and leaves out missingCode, so
      // rows without a category drop out of the regression as they do from the analysis of
      // variance.
      marks += "MISSING " + std::to_string(next) + " -1 1\n";
    }
    scratch.write("r.ctl", "R.OUT\nEND\nANALYSIS REGRESSION\nVARIABLES " + std::to_string(total) +
                               "\nDEPENDENT 1\n" + step + "\n" + marks + "DATA coded.new\n");
    const auto result = test::regressionOfControlFile<double>(scratch.file("r.ctl"));
    const regr::StepFigures<double>& only = result.steps.at(0);
    const std::string p = column.name;
    // Stops here if F is undefined, since its value would mean nothing in the comparisons.
    ASSERT_TRUE(only.f.defined());
    EXPECT_NEAR(only.f.value, figureOf(expected, "oneway." + p + ".f"), 1e-10) << p;
    EXPECT_NEAR(only.f.value, figureOf(expected, "regression." + p + ".f"), 1e-10) << p;
    EXPECT_NEAR(only.rSquared.value, figureOf(expected, "regression." + p + ".r2"), 1e-12) << p;
    // k categories give k - 1 codes, which is also the between-groups degrees of freedom. The
    // codes span the same space as the group means, which is why F agrees whichever scheme a
    // column uses.
    EXPECT_EQ(only.regressionDf, figureOf(expected, "oneway." + p + ".df1")) << p;
    EXPECT_EQ(only.residualDf, figureOf(expected, "oneway." + p + ".df2")) << p;
  }
}

}  // namespace
}  // namespace mibo
