/*
 * Draws into an in-memory sink and checks the bytes that come out: the structure through XmlCheck,
 * which the first test tries on bad input, and numbers and labels as text. The tests also hold the
 * writer to its order of calls: points only between beginPolyline and endPolyline, no other
 * element inside, and nothing after finish. Refused input must throw and leave the sink as it was.
 * Tick choice and labelling are checked apart from any drawing.
 */
#include <cctype>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "XmlCheck.h"
#include "formats/ByteSink.h"
#include "formats/SvgWriter.h"

namespace mibo::formats {
namespace {

using test::Element;
using test::named;
using test::XmlCheck;
using ::testing::ElementsAre;

// The later chart test relies on XmlCheck, so it must be seen to throw on broken input first. The
// last text shows that it still accepts a declaration, entities, text beside elements and a final
// line feed.
TEST(SvgWriter, TheCheckRefusesWhatIsNotWellFormed) {
  for (std::string_view bad :
       {"", "<svg>", "<svg></g>", "<svg/><svg/>", "<svg a=1/>", "<svg a=\"1\" a=\"2\"/>",
        "<svg><text>a<b</text></svg>", "<svg><text>a & b</text></svg>",
        "<svg><text>&nbsp;</text></svg>", "<svg a=\"<\"/>", "<svg>\xFF</svg>", "<svg>\x01</svg>",
        "<svg/>text", "<svg x=\"1\"y=\"2\"/>"}) {
    EXPECT_THROW(XmlCheck(bad).elements(), std::runtime_error) << bad;
  }
  EXPECT_NO_THROW(
      XmlCheck("<?xml version=\"1.0\"?>\n<svg a=\"&lt;&amp;\"><g/>x</svg>\n").elements());
}

TEST(SvgWriter, WritesAWellFormedChartWithItsTextEscaped) {
  StringSink sink;
  SvgWriter svg(sink, 400, 300);
  // The picture area starts at 50,20 and is 320 wide and 240 high, for x from 0 to 10 and y from
  // -1 to 1. The point 5,0 falls at 50 + 320 * 5 / 10 = 210 and 20 + 240 * (1 - 0) / 2 = 140.
  PlotArea area{50, 20, 320, 240, 0, 10, -1, 1};
  std::vector<double> xTicks = niceTicks(0, 10, 6);
  std::vector<double> yTicks = niceTicks(-1, 1, 5);
  drawAxes(svg, area, xTicks, yTicks, "Dose <mg> & \"time\"", "Score 'raw'");
  drawPoint(svg, area, 5, 0, 3, Colour{200, 16, 1});
  svg.beginPolyline(Colour{0, 0, 255}, 1.5);
  svg.polylinePoint(pictureX(area, 0), pictureY(area, -1));
  svg.polylinePoint(pictureX(area, 10), pictureY(area, 1));
  svg.endPolyline();
  // The byte FF never occurs in UTF-8 and C3 opens a two-byte sequence that is cut off here. Each
  // must come back as the replacement character U+FFFD, and the tab as a blank.
  svg.text(10, 10, std::string("bad \xFF byte, tab\there, cut \xC3"), Anchor::end);
  svg.finish();

  std::vector<Element> elements;
  ASSERT_NO_THROW(elements = XmlCheck(sink.text()).elements()) << sink.text();
  ASSERT_EQ(elements[0].name, "svg");
  EXPECT_EQ(elements[0].attributes["xmlns"], "http://www.w3.org/2000/svg");
  EXPECT_EQ(elements[0].attributes["viewBox"], "0 0 400 300");
  std::vector<Element> texts = named(elements, "text");
  std::vector<std::string> words;
  for (const Element& text : texts) words.push_back(text.text);
  // Texts are compared in the order written: x labels, y labels, the two titles, then the loose
  // text. The y labels all have one decimal because their spacing is 0.5.
  EXPECT_THAT(words, ElementsAre("0", "2", "4", "6", "8", "10", "-1.0", "-0.5", "0.0", "0.5", "1.0",
                                 "Dose <mg> & \"time\"", "Score 'raw'",
                                 "bad \xEF\xBF\xBD byte, tab here, cut \xEF\xBF\xBD"));
  EXPECT_EQ(texts.back().attributes["text-anchor"], "end");
  std::vector<Element> circles = named(elements, "circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].attributes["cx"], "210");
  EXPECT_EQ(circles[0].attributes["cy"], "140");
  // Each part takes two hexadecimal digits with its leading zero kept: 200 is c8, 16 is 10 and 1
  // is 01.
  EXPECT_EQ(circles[0].attributes["fill"], "#c81001");
  std::vector<Element> lines = named(elements, "polyline");
  ASSERT_EQ(lines.size(), 1u);
  // Picture y grows downwards, so the low value -1 lands at 20 + 240 = 260 and the high value 1 at
  // 20.
  EXPECT_EQ(lines[0].attributes["points"], "50,260 370,20");
  EXPECT_EQ(lines[0].attributes["stroke"], "#0000ff");
  EXPECT_EQ(lines[0].attributes["stroke-width"], "1.5");
  // Two axis lines and one mark per tick: 2 + 6 + 5 = 13.
  EXPECT_EQ(named(elements, "line").size(), 2u + xTicks.size() + yTicks.size());
}

// Decimal comma and grouping, as some locales have them.
struct CommaPunctuation : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds the character of value 3, not the digit: groups of three. A stream in this
  // locale would write 4321.5 as "4.321,5".
  std::string do_grouping() const override { return "\3"; }
};

TEST(SvgWriter, WritesNumbersWithAPointWhateverTheLocale) {
  // The locale takes ownership of the facet and deletes it. A locale built from a facet has no
  // name, so making it global leaves the C locale alone, and that is set separately below.
  std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
  // Copied into a string, since a later setlocale may overwrite the text that the pointer refers
  // to.
  std::string previousC = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where it is installed
  struct Case {
    double value;
    std::string text;
  };
  // At most two decimals are kept and trailing zeros dropped, so 12.3456 gives "12.35". -0.001
  // rounds to zero and must lose its sign too.
  for (const Case& c : std::vector<Case>{{0, "0"},
                                         {-0.0, "0"},
                                         {-0.001, "0"},
                                         {3, "3"},
                                         {-2.5, "-2.5"},
                                         {12.3456, "12.35"},
                                         {4321.5, "4321.5"},
                                         {1e20, "1e+20"},
                                         {0.1 + 0.2, "0.3"}}) {
    std::string text;
    appendSvgNumber(text, c.value);
    EXPECT_EQ(text, c.text) << c.value;
  }
  EXPECT_EQ(tickLabel(2.5, 0.5), "2.5");
  // Both locales belong to the whole process. The checks above are EXPECT and not ASSERT, so a
  // failure does not return before they are put back.
  std::setlocale(LC_ALL, previousC.c_str());
  std::locale::global(previous);
}

TEST(SvgWriter, RefusesACoordinateThatIsNotANumber) {
  StringSink sink;
  SvgWriter svg(sink, 100, 100);
  // Measured after construction, so that only the refused calls are compared. The nine of them
  // must not leave even a part of an element behind.
  std::size_t before = sink.text().size();
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(svg.circle(bad, 1, 1, black), std::invalid_argument);
    EXPECT_THROW(svg.line(1, 1, 1, bad, black), std::invalid_argument);
    EXPECT_THROW(svg.text(1, bad, "x"), std::invalid_argument);
  }
  EXPECT_EQ(sink.text().size(), before);
  EXPECT_THROW(SvgWriter(sink, std::nan(""), 10), std::invalid_argument);
}

// Counts what reaches it, keeping nothing.
class CountingSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { bytes_ += bytes.size(); }
  void flush() override {}
  std::size_t bytes() const { return bytes_; }

 private:
  std::size_t bytes_ = 0;
};

TEST(SvgWriter, WritesPolylinePointsAsTheyCome) {
  CountingSink sink;
  SvgWriter svg(sink, 1000, 1000);
  svg.beginPolyline(black);
  std::size_t before = sink.bytes();
  for (int i = 0; i < 1000; ++i) svg.polylinePoint(i, 500.25);
  // The shortest point, "0,500.25", has 8 characters, so 1000 points make well over 7000 bytes. A
  // writer that held them until endPolyline would show no growth here.
  EXPECT_GE(sink.bytes() - before, 1000u * 7);
  EXPECT_THROW(svg.circle(1, 1, 1, black), std::logic_error);
  svg.endPolyline();
  EXPECT_THROW(svg.polylinePoint(1, 1), std::logic_error);
  EXPECT_THROW(svg.endPolyline(), std::logic_error);
  svg.finish();
  EXPECT_THROW(svg.circle(1, 1, 1, black), std::logic_error);
}

TEST(SvgWriter, ChoosesRoundTicksAndLabelsThem) {
  struct Case {
    double low, high;
    int most;
    std::vector<std::string> labels;
  };
  // Ticks are round multiples inside the range. For 0.13 to 0.97 a step of 0.1 would give 8 ticks,
  // over the limit of 5, so the step is 0.2. An empty list is expected for a reversed range, a NaN
  // limit, a width that overflows to infinity and a range of the smallest positive number.
  const std::vector<Case> cases = {
      {0, 10, 6, {"0", "2", "4", "6", "8", "10"}},
      {0.13, 0.97, 5, {"0.2", "0.4", "0.6", "0.8"}},
      {-3, 3, 7, {"-3", "-2", "-1", "0", "1", "2", "3"}},
      {0, 1, 11, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}},
      {1200, 9800, 5, {"2000", "4000", "6000", "8000"}},
      {5, 5, 4, {"5"}},
      {1, 0, 4, {}},
      {0, std::numeric_limits<double>::max(), 2, {"0", "1e+308"}},
      {0, 3e-9, 4, {"0", "1e-09", "2e-09", "3e-09"}},
      {1e20, 1.3e20, 4, {"1.0e+20", "1.1e+20", "1.2e+20", "1.3e+20"}},
      {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 5, {}},
      {0, std::numeric_limits<double>::denorm_min(), 3, {}},
      {std::nan(""), 1, 3, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> ticks = niceTicks(c.low, c.high, c.most);
    EXPECT_LE(ticks.size(), static_cast<std::size_t>(c.most));
    std::vector<std::string> labels;
    // A single tick has no spacing to take; 1 gives it a label without decimals, as "5" for the
    // range 5 to 5.
    double spacing = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (double tick : ticks) labels.push_back(tickLabel(tick, spacing));
    EXPECT_EQ(labels, c.labels) << c.low << " to " << c.high;
  }
}

}  // namespace
}  // namespace mibo::formats
