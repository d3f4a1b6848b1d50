// The six lines above MISCSTAT's report, in the form of the shell's crosstabulation header.

#include <gtest/gtest.h>

#include <string>

#include "ReportHeader.h"
#include "formats/ByteSink.h"
#include "formats/ReportWriter.h"

namespace mibo::test {
namespace {

// Compares the header text made from a title, date, time and data file name with the exact bytes
// expected. Each test passes its facts through headerOf, which runs writeHeader on a report writer
// over an in-memory sink. The first test pins the whole text; the others search it for the lines
// they are about.
std::string headerOf(const miscstat::HeaderFacts& facts) {
  formats::StringSink sink;
  formats::ReportWriter report(sink);
  miscstat::writeHeader(report, facts);
  return sink.text();
}

TEST(MiscstatHeader, BannerTitleLineDateTimeAndDataFile) {
  const std::string title60 = "Reading study, spring term, all schools, second sample: 2026";
  ASSERT_EQ(title60.size(), 60u);
  EXPECT_EQ(headerOf({title60, "12-22-2026", "07:05:09", "SCORES.DAT"}),
            "***** Mibo  -  Miscellaneous Statistics  ******************\r\n"
            "\r\n"
            "Reading study, spring term, all schools, second sa     12-22-2026 07:05:09\r\n"
            "Data File: SCORES.DAT\r\n"
            "\r\n"
            "\r\n");
  const std::string banner = "***** Mibo  -  Miscellaneous Statistics  ******************";
  EXPECT_EQ(banner.size(), 59u);
}

TEST(MiscstatHeader, AnEmptyTitleKeepsTheDateInItsColumnsAndALongNameGoesOn) {
  // "Data File: " takes 11 columns, so 69 of the 100 letters fill the line to column 80 and the
  // other 31 go on below, indented by 11.
  const std::string name(100, 'D');
  const std::string text = headerOf({"", "01-02-2027", "23:59:59", name});
  const std::string line3 = std::string(55, ' ') + "01-02-2027 23:59:59\r\n";
  EXPECT_NE(text.find("\r\n\r\n" + line3), std::string::npos) << text;
  EXPECT_NE(text.find("Data File: " + std::string(69, 'D') + "\r\n" + std::string(11, ' ') +
                      std::string(31, 'D') + "\r\n"),
            std::string::npos)
      << text;
}

TEST(MiscstatHeader, ATitleOfWideCharactersIsCutByCharactersAndControlsShowAsBlanks) {
  std::string title;
  for (int i = 0; i < 55; ++i) title += "\xc3\xa9";  // e acute, two bytes each
  // The title field holds 50 characters: "A", the tab shown as a blank, and "B" use 3, leaving
  // room for 47 of the 55 accented letters. A cut by bytes would keep only about half of those.
  const std::string text = headerOf({"A\tB" + title, "12-22-2026", "07:05:09", "X"});
  std::string expected = "A B";
  for (int i = 0; i < 47; ++i) expected += "\xc3\xa9";
  expected += "     12-22-2026 07:05:09\r\n";
  EXPECT_NE(text.find("\r\n\r\n" + expected), std::string::npos) << text;
}

}  // namespace
}  // namespace mibo::test
