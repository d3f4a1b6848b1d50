/*
 * Runs dummy coding on small texts held in memory: a control section is parsed, one pass over the
 * rows finds the categories, and a second pass over a fresh source writes the rows with their
 * codes. The report tests take the same plan and check the text made from it. The file tests work
 * on a real folder, because they depend on how a target is replaced and on whether two paths reach
 * the same file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DummyCoding.h"
#include "DummyReport.h"
#include "ReplacedFile.h"
#include "TemporaryFolder.h"
#include "formats/ByteSink.h"
#include "formats/ControlSection.h"
#include "formats/LineSource.h"
#include "formats/ReportWriter.h"
#include "regr/RunControlFile.h"

namespace mibo {
namespace {

// The text starts at the ANALYSIS line, with no header before it. A problem in it fails the
// calling test through EXPECT, and the section is still returned.
formats::ControlSection sectionOf(const std::string& text) {
  formats::StringLineSource source(text);
  formats::SectionReading reading = formats::readControlSection(source);
  EXPECT_TRUE(reading.problems.empty());
  return reading.section;
}

// Column g takes effect codes and its valid values run from 1 to 9, so a 0 in it is missing.
// Column y is copied without codes.
const std::string twoColumns =
    "ANALYSIS DUMMY\nVARIABLES 2\nNAMES y g\nCODE g EFFECT\nMISSING g 1 9\nWRITE n.dat\nDATA d\n";

TEST(DummyFile, AMissingCategoryHoldsTheMissingCodeInEveryCodeOfItsColumn) {
  const formats::ControlSection section = sectionOf(twoColumns);
  formats::StringLineSource first("1.5 1\n2 3\n3 0\n4 2\n");
  const indvars::DummyPlan plan = indvars::categoriesOf(section, first);
  ASSERT_EQ(plan.coded.size(), 1u);
  // The categories are the valid values found in the data, in rising order although the rows bring
  // 1, 3, 0, 2; the rest of the range 1 to 9 adds none.
  EXPECT_EQ(plan.coded[0].categories, (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(plan.coded[0].missing, 1);
  formats::StringLineSource second("1.5 1\n2 3\n3 0\n4 2\n");
  formats::StringSink sink;
  indvars::writeCodedRows(section, plan, second, sink);
  // With three categories, 1 is coded 1 0 and 2 is coded 0 1, while the last, 3, gets -1 in both.
  // The missing 0 gets -9 in both, so no single code of that row can pass for a valid one.
  EXPECT_EQ(sink.text(), "1.5 1 1 0\r\n2 3 -1 -1\r\n3 0 -9 -9\r\n4 2 0 1\r\n");
}

struct BadData {
  const char* rows;
  const char* message;
};

// Two kinds of failure: a bad value has a place in the data and comes as a FormatError, while too
// few categories concerns the whole column and comes as a CodingError without a line. In the
// second case the 0 is missing, which leaves category 1 alone.
TEST(DummyFile, CategoriesThatCannotBeCodedAreTold) {
  const formats::ControlSection section = sectionOf(twoColumns);
  const BadData cases[] = {
      {"1 1\n2 2.5\n", "value 2 (2.5) is coded, so it must be a whole number, or missing"},
      {"1 1\n2 1\n3 0\n",
       "Column g has 1 category among its valid values: coding needs at least 2."},
  };
  for (const BadData& c : cases) {
    formats::StringLineSource rows(c.rows);
    try {
      (void)indvars::categoriesOf(section, rows);
      ADD_FAILURE() << c.message;
    } catch (const formats::FormatError& error) {
      EXPECT_EQ(error.problem().message, c.message);
      EXPECT_EQ(error.problem().line, 2);
      // A character position, not the number of the value: in "2 2.5" the second value starts at
      // character 3.
      EXPECT_EQ(error.problem().column, 3);
    } catch (const indvars::CodingError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// The first writer throws after part of its output, and its exception must reach the caller while
// the old content stays. The second finishes, and its content takes the target's place.
TEST(DummyFile, TheTargetIsReplacedOnlyWhenTheNewFileIsComplete) {
  test::ScratchFolder folder;
  const std::string target = folder.file("n.dat");
  folder.write("n.dat", "old\n");
  EXPECT_THROW(indvars::writeReplacing(target,
                                       [](formats::ByteSink& sink) {
                                         sink.write("half");
                                         throw indvars::CodingError("stopped");
                                       }),
               indvars::CodingError);
  EXPECT_EQ(test::readFile(target), "old\n");
  indvars::writeReplacing(target, [](formats::ByteSink& sink) { sink.write("new\r\n"); });
  EXPECT_EQ(test::readFile(target), "new\r\n");
  // Nothing but the target is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path))
    ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(DummyFile, TheInputIsKnownByAnyNameThatReachesIt) {
  test::ScratchFolder folder;
  folder.write("d.dat", "1 1\n");
  // A hard link gives the same file a second name, so comparing path texts would miss that writing
  // to it overwrites the input.
  ASSERT_EQ(link(folder.file("d.dat").c_str(), folder.file("other.dat").c_str()), 0);
  test::OpenFile data(folder.file("d.dat"));
  EXPECT_TRUE(indvars::namesOpenFile(folder.file("d.dat"), data.fd));
  EXPECT_TRUE(indvars::namesOpenFile(folder.path + "/./other.dat", data.fd));
  // A target that does not exist yet is answered with false, not an error, since that is the usual
  // case for a new file.
  EXPECT_FALSE(indvars::namesOpenFile(folder.file("new.dat"), data.fd));
}

TEST(DummyReport, HeaderOfTheShellsFormAndTheColumnsOfTheNewFile) {
  const formats::ControlSection section = sectionOf(twoColumns);
  formats::StringLineSource rows("1.5 1\n2 3\n3 0\n4 2\n");
  const indvars::DummyPlan plan = indvars::categoriesOf(section, rows);
  formats::StringSink sink;
  formats::ReportWriter out(sink);
  indvars::writeDummyHeader(out, {std::string(60, 'T'), "12-22-2026", "07:45:00", "d.dat"});
  indvars::writeDummyReport(out, plan, "n.dat", section.names);
  const std::string& text = sink.text();
  const std::string banner = "***** Mibo  -  Dummy Variables  ***************************\r\n";
  ASSERT_EQ(banner.size(), 61u);
  EXPECT_EQ(text.substr(0, banner.size()), banner);
  // The title of 60 characters is cut to 50, and 5 blanks part it from the date.
  EXPECT_NE(text.find("\r\n\r\n" + std::string(50, 'T') + std::string(5, ' ') +
                      "12-22-2026 07:45:00\r\nData File: d.dat\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("g (column 2): EFFECT coding of 3 categories, 1 row missing"),
            std::string::npos);
  // Code columns are numbered on from the two original ones.
  EXPECT_NE(text.find("     3 g_1      EFFECT code 1 of g"), std::string::npos);
  EXPECT_NE(text.find("     4 g_2      EFFECT code 2 of g"), std::string::npos);
  std::string joined = text;
  // The report breaks long sentences over lines, so each line end becomes a blank before the
  // phrase is searched for. Each replacement removes one CR LF, so the loop ends.
  for (std::size_t at; (at = joined.find("\r\n")) != std::string::npos;) joined.replace(at, 2, " ");
  EXPECT_NE(joined.find("holds -9 in every code of that column"), std::string::npos) << joined;
}

// A carriage return in the title would break the header line, so it is shown as a question mark. A
// name too long to follow its label starts on the next line and is broken after 80 characters.
TEST(DummyReport, ATitleWithALineEndAndALongFileNameStillMakeLinesOfTheReport) {
  formats::StringSink sink;
  formats::ReportWriter out(sink);
  indvars::writeDummyHeader(out, {"Mibo\rtitle", "12-22-2026", "07:45:00", std::string(100, 'd')});
  EXPECT_NE(sink.text().find("Mibo?title"), std::string::npos) << sink.text();
  EXPECT_NE(sink.text().find("Data File:\r\n" + std::string(80, 'd') + "\r\n"), std::string::npos)
      << sink.text();
}

}  // namespace
}  // namespace mibo
