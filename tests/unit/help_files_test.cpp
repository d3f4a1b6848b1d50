#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "help/HelpPaging.h"
#include "help/HelpTopics.h"

namespace mibo {
namespace {

TEST(HelpLineKind, OnlyTheFirstSixCharactersDecide) {
  struct Case {
    std::string_view line;
    HelpLineKind kind;
  };
  const std::vector<Case> cases = {
      {"", HelpLineKind::text},
      {"%%%%", HelpLineKind::text},
      {" %%%%%", HelpLineKind::text},
      {"text %%%%%*", HelpLineKind::text},
      {"%%%%%", HelpLineKind::pageMark},
      {"%%%%%%", HelpLineKind::pageMark},
      {"%%%%% *", HelpLineKind::pageMark},
      {"%%%%%%*", HelpLineKind::pageMark},
      {"%%%%%*", HelpLineKind::clearingPageMark},
      {"%%%%%* and more", HelpLineKind::clearingPageMark},
  };
  for (const Case& c : cases) EXPECT_EQ(helpLineKind(c.line), c.kind) << "[" << c.line << "]";
}

// The shipped help files of the demo workspace: CR LF lines of plain text, at most 80
// columns, at least one page mark, every page short enough to stand above the prompt on
// row 24, and a mark at the end so that the last page waits for a key.
TEST(ShippedHelpFiles, ArePagedTextThatFitsTheScreen) {
  constexpr std::size_t longestPage = 21;
  for (const HelpTopic& topic : helpTopics) {
    SCOPED_TRACE(std::string(topic.fileName));
    std::ifstream in(std::string(MIBO_SOURCE_DIR "/demo/") + std::string(topic.fileName),
                     std::ios::binary);
    ASSERT_TRUE(in) << "missing";
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(content.empty());
    ASSERT_TRUE(content.ends_with("\r\n"));

    std::vector<std::string> lines;
    for (std::size_t start = 0; start < content.size();) {
      const std::size_t end = content.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "a line without CR LF";
      lines.push_back(content.substr(start, end - start));
      start = end + 2;
    }

    int marks = 0;
    std::size_t pageLines = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      EXPECT_LE(line.size(), 80u) << "line " << i + 1;
      for (char c : line) {
        EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << i + 1 << " holds byte " << int(c);
      }
      if (helpLineKind(line) == HelpLineKind::text) {
        ++pageLines;
        EXPECT_LE(pageLines, longestPage) << "page too long at line " << i + 1;
      } else {
        ++marks;
        pageLines = 0;
      }
    }
    EXPECT_GE(marks, 1);
    EXPECT_NE(helpLineKind(lines.back()), HelpLineKind::text) << "the last page needs a mark";
  }
}

}  // namespace
}  // namespace mibo
