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

#include "formats/ByteSink.h"
#include "formats/SvgWriter.h"

namespace mibo::formats {
namespace {

using ::testing::ElementsAre;

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with their references resolved
  std::string text;                               // the character data directly inside
};

// A strict reader of the XML that the writer may produce: one root element, attributes
// quoted and not repeated, tags balanced, references only to the five named entities and
// character numbers, UTF-8 throughout, no control characters. Throws std::runtime_error
// naming the first fault; gives the elements in document order.
class XmlCheck {
 public:
  explicit XmlCheck(std::string_view text) : text_(text) {}

  std::vector<Element> elements() {
    checkUtf8();
    if (text_.substr(0, 5) == "<?xml") {
      std::size_t end = text_.find("?>");
      if (end == std::string_view::npos) fail("an unclosed declaration");
      at_ = end + 2;
    }
    skipSpace();
    if (at_ == text_.size() || text_[at_] != '<') fail("no root element");
    element();
    skipSpace();
    if (at_ != text_.size()) fail("text after the root element");
    return std::move(found_);
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(what + " at byte " + std::to_string(at_));
  }

  void checkUtf8() const {
    for (std::size_t i = 0; i < text_.size();) {
      unsigned char c = static_cast<unsigned char>(text_[i]);
      std::size_t length = c < 0x80         ? 1
                           : (c >> 5) == 6  ? 2
                           : (c >> 4) == 14 ? 3
                           : (c >> 3) == 30 ? 4
                                            : 0;
      if (length == 0 || i + length > text_.size()) throw std::runtime_error("not UTF-8");
      for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text_[i + k]) & 0xC0) != 0x80) {
          throw std::runtime_error("not UTF-8");
        }
      }
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        throw std::runtime_error("a control character");
      }
      i += length;
    }
  }

  void skipSpace() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }

  std::string name() {
    std::size_t start = at_;
    auto isStart = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    if (at_ == text_.size() || !isStart(text_[at_])) fail("a name expected");
    while (at_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
            std::string_view("_-.:").find(text_[at_]) != std::string_view::npos)) {
      ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  // Character data up to `stop`, references resolved.
  std::string characters(char stop) {
    std::string out;
    while (at_ < text_.size() && text_[at_] != stop) {
      char c = text_[at_];
      if (c == '<') fail("a raw <");
      if (c == '>' && stop == '"') fail("a raw > in an attribute");
      if (c != '&') {
        out += c;
        ++at_;
        continue;
      }
      std::size_t end = text_.find(';', at_);
      if (end == std::string_view::npos) fail("an unended reference");
      std::string_view reference = text_.substr(at_ + 1, end - at_ - 1);
      static const std::map<std::string_view, char> named = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
      auto known = named.find(reference);
      if (known == named.end()) fail("an unknown reference");
      out += known->second;
      at_ = end + 1;
    }
    return out;
  }

  void element() {
    ++at_;  // '<'
    Element current;
    current.name = name();
    for (;;) {
      std::size_t before = at_;
      skipSpace();
      if (at_ == text_.size()) fail("an unended tag");
      if (text_[at_] == '/' || text_[at_] == '>') break;
      if (at_ == before) fail("no blank before an attribute");
      std::string attribute = name();
      if (at_ + 1 >= text_.size() || text_[at_] != '=' || text_[at_ + 1] != '"') {
        fail("an attribute without a quoted value");
      }
      at_ += 2;
      std::string value = characters('"');
      if (at_ == text_.size()) fail("an unended attribute value");
      ++at_;
      if (!current.attributes.emplace(attribute, value).second) fail("a repeated attribute");
    }
    std::size_t index = found_.size();
    found_.push_back(current);
    if (text_[at_] == '/') {
      if (at_ + 1 >= text_.size() || text_[at_ + 1] != '>') fail("a bad empty tag");
      at_ += 2;
      return;
    }
    ++at_;  // '>'
    for (;;) {
      found_[index].text += characters('<');
      if (at_ == text_.size()) fail("an unclosed element " + current.name);
      if (text_.substr(at_, 2) == "</") {
        at_ += 2;
        if (name() != current.name) fail("a closing tag of another element");
        skipSpace();
        if (at_ == text_.size() || text_[at_] != '>') fail("a bad closing tag");
        ++at_;
        return;
      }
      element();
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<Element> found_;
};

std::vector<Element> named(const std::vector<Element>& elements, std::string_view name) {
  std::vector<Element> found;
  for (const Element& element : elements) {
    if (element.name == name) found.push_back(element);
  }
  return found;
}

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
  PlotArea area{50, 20, 320, 240, 0, 10, -1, 1};
  std::vector<double> xTicks = niceTicks(0, 10, 6);
  std::vector<double> yTicks = niceTicks(-1, 1, 5);
  drawAxes(svg, area, xTicks, yTicks, "Dose <mg> & \"time\"", "Score 'raw'");
  drawPoint(svg, area, 5, 0, 3, Colour{200, 16, 1});
  svg.beginPolyline(Colour{0, 0, 255}, 1.5);
  svg.polylinePoint(pictureX(area, 0), pictureY(area, -1));
  svg.polylinePoint(pictureX(area, 10), pictureY(area, 1));
  svg.endPolyline();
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
  EXPECT_THAT(words, ElementsAre("0", "2", "4", "6", "8", "10", "-1.0", "-0.5", "0.0", "0.5", "1.0",
                                 "Dose <mg> & \"time\"", "Score 'raw'",
                                 "bad \xEF\xBF\xBD byte, tab here, cut \xEF\xBF\xBD"));
  EXPECT_EQ(texts.back().attributes["text-anchor"], "end");
  std::vector<Element> circles = named(elements, "circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].attributes["cx"], "210");
  EXPECT_EQ(circles[0].attributes["cy"], "140");
  EXPECT_EQ(circles[0].attributes["fill"], "#c81001");
  std::vector<Element> lines = named(elements, "polyline");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].attributes["points"], "50,260 370,20");
  EXPECT_EQ(lines[0].attributes["stroke"], "#0000ff");
  EXPECT_EQ(lines[0].attributes["stroke-width"], "1.5");
  EXPECT_EQ(named(elements, "line").size(), 2u + xTicks.size() + yTicks.size());
}

// Decimal comma and grouping, as some locales have them.
struct CommaPunctuation : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(SvgWriter, WritesNumbersWithAPointWhateverTheLocale) {
  std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
  std::string previousC = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where it is installed
  struct Case {
    double value;
    std::string text;
  };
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
  std::setlocale(LC_ALL, previousC.c_str());
  std::locale::global(previous);
}

TEST(SvgWriter, RefusesACoordinateThatIsNotANumber) {
  StringSink sink;
  SvgWriter svg(sink, 100, 100);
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
    double spacing = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (double tick : ticks) labels.push_back(tickLabel(tick, spacing));
    EXPECT_EQ(labels, c.labels) << c.low << " to " << c.high;
  }
}

}  // namespace
}  // namespace mibo::formats
