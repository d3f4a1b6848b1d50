#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/ControlHeader.h"
#include "formats/ControlSection.h"
#include "formats/Problem.h"

namespace mibo::formats {
namespace {

using ::testing::ElementsAre;

TEST(ControlHeader, ReadsTheOutputAndTitlesThroughTheEndLine) {
  StringLineSource source(
      "END.OUT\r\nEnd of nothing\r\n END indented\r\nEN\r\nend\r\nENDING titles\r\n"
      "ANALYSIS ANOVA\r\nDESIGN GS\r\nLEVELS 2 3\r\nDATA d\r\n",
      "study.ctl");
  ControlHeader header = readControlHeader(source);
  EXPECT_EQ(header.outputTarget, "END.OUT");
  EXPECT_THAT(header.titles, ElementsAre("End of nothing", " END indented", "EN", "end"));
  EXPECT_EQ(header.endLine, 6);
  SectionReading section = readControlSection(source);
  EXPECT_THAT(section.problems, ElementsAre());
  EXPECT_EQ(section.section.design, "GS");
}

TEST(ControlHeader, TellsAFileThatEndsTooSoon) {
  struct Case {
    std::string text;
    std::string problem;
  };
  for (const Case& c : {Case{"",
                             "study.ctl, line 1: the control file is empty: line 1 names "
                             "the output"},
                        Case{"OUT\n",
                             "study.ctl, line 1: the control file ends before its END "
                             "line"},
                        Case{"OUT\ntitle\nEnd\n",
                             "study.ctl, line 3: the control file ends "
                             "before its END line"}}) {
    StringLineSource source(c.text, "study.ctl");
    try {
      readControlHeader(source);
      ADD_FAILURE() << "no END line needed in:\n" << c.text;
    } catch (const FormatError& error) {
      EXPECT_EQ(error.what(), c.problem);
    }
  }
}

}  // namespace
}  // namespace mibo::formats
