/*
 * Pins down the text form of a hand-off block, both for the shell's encodeBlock and decodeBlock
 * and for the package helper's pair. The text is a first line with a version, five slots that each
 * give a name, a length in bytes and the value on the following line, and an optional console line
 * of five numbers. Decoding gives an empty optional for text it refuses. The tests go from exact
 * bytes and round trips to tolerated extras, refusals and the size limit.
 */
#include "handoff/BlockFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "mibo/package.h"

namespace mibo {
namespace {

HandOffBlock sampleBlock() {
  return {"ANOVA.CTL", std::string(plotMarker), "ANOVA.OUT", "", "Mibo statistics"};
}

// An empty slot still has its value line, so "reservedSlot 0" is followed by two line ends.
constexpr std::string_view sampleText =
    "MIBO HANDOFF 1\n"
    "controlName 9\nANOVA.CTL\n"
    "dataName 10\n%%%%%%%%%%\n"
    "outputName 9\nANOVA.OUT\n"
    "reservedSlot 0\n\n"
    "packageTitle 15\nMibo statistics\n"
    "console 15 9 11 23 18\n";

TEST(BlockFormat, EncodesKnownBlockToExactBytes) {
  EXPECT_EQ(encodeBlock(sampleBlock(), ConsoleLine{15, 9, 11, 23, 18}), sampleText);
  const std::string_view withoutConsole = sampleText.substr(0, sampleText.rfind("console"));
  EXPECT_EQ(encodeBlock(sampleBlock(), std::nullopt), withoutConsole);
}

TEST(BlockFormat, RoundTripsValuesHoldingLineEndsAndAnyBytes) {
  // The explicit length 3 keeps the zero byte; built from the literal alone, the string would end
  // before it and be empty.
  const HandOffBlock block{"A\r\nB", "\n", "line\nEND\r\n", std::string("\0x\xff", 3),
                           std::string(300, 'T')};
  // The second entry is a default ConsoleLine, so its default values have to lie in the range that
  // decoding accepts.
  for (const auto& console :
       {std::optional<ConsoleLine>{}, std::optional<ConsoleLine>{ConsoleLine{}}}) {
    const auto decoded = decodeBlock(encodeBlock(block, console));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->block, block);
    EXPECT_EQ(decoded->console, console);
  }
  const std::string text = encodeBlock(block, std::nullopt);
  EXPECT_NE(text.find("controlName 4\nA\r\nB\n"), std::string::npos);  // lengths in bytes
  EXPECT_NE(text.find("reservedSlot 3\n"), std::string::npos);
}

TEST(BlockFormat, DecodesKnownTextAndReadsConsoleLine) {
  const auto decoded = decodeBlock(sampleText);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->block, sampleBlock());
  EXPECT_EQ(decoded->console, (ConsoleLine{15, 9, 11, 23, 18}));
}

// An unknown line is skipped as one line, whatever number it holds: reading "extra 7" as a length
// would swallow the start of "outputName". Names are matched with their case, so "Console" is
// unknown too and no console is reported.
TEST(BlockFormat, SkipsUnknownLinesAnywhereAfterTheFirst) {
  const std::string text =
      "MIBO HANDOFF 1\n"
      "written by a later version\n"
      "controlName 1\n5\n"
      "\n"
      "dataName 0\n\n"
      "extra 7\n"
      "outputName 0\n\n"
      "reservedSlot 0\n\n"
      "Console 1 2 3 4 5\n"
      "packageTitle 2\nPT\n"
      "trailer\n";
  const auto decoded = decodeBlock(text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->block, (HandOffBlock{"5", "", "", "", "PT"}));
  EXPECT_FALSE(decoded->console);
}

TEST(BlockFormat, AcceptsCarriageReturnsBeforeLineEnds) {
  std::string text;
  for (char c : std::string(sampleText)) {
    // Adding the carriage returns everywhere works because no sample value holds a line end; the
    // lengths stay as they were and do not count them.
    if (c == '\n') text += '\r';
    text += c;
  }
  const auto decoded = decodeBlock(text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->block, sampleBlock());
}

TEST(BlockFormat, RefusesEveryTruncationExceptTheMissingConsoleLine) {
  const std::string text(sampleText);
  const std::size_t consoleStart = text.rfind("console");
  for (std::size_t length = 0; length < text.size(); ++length) {
    const bool valid = decodeBlock(text.substr(0, length)).has_value();
    // Only the cut right before the console line leaves a complete block. One byte more leaves
    // "c", a line without its end, and that is refused, as is a console line lacking just its
    // final line end.
    EXPECT_EQ(valid, length == consoleStart) << "cut at " << length;
  }
}

TEST(BlockFormat, RefusesMalformedBlocks) {
  // Holds every slot but controlName, so a case can leave that one out, repeat it or spoil it
  // while the rest stays valid. The length past the end comes after the tail, where no later slot
  // can fill it.
  const std::string tail = "dataName 0\n\noutputName 0\n\nreservedSlot 0\n\npackageTitle 0\n\n";
  // The huge length does not fit in 64 bits, so it has to be refused rather than wrap round to a
  // small number.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another version", "MIBO HANDOFF 2\ncontrolName 0\n\n" + tail},
      {"first line changed", "mibo handoff 1\ncontrolName 0\n\n" + tail},
      {"slot missing", "MIBO HANDOFF 1\n" + tail},
      {"slot twice", "MIBO HANDOFF 1\ncontrolName 0\n\ncontrolName 0\n\n" + tail},
      {"length not a number", "MIBO HANDOFF 1\ncontrolName x\n\n" + tail},
      {"negative length", "MIBO HANDOFF 1\ncontrolName -1\n\n" + tail},
      {"length missing", "MIBO HANDOFF 1\ncontrolName\n\n" + tail},
      {"value longer than told", "MIBO HANDOFF 1\ncontrolName 1\nAB\n" + tail},
      {"length past the end", "MIBO HANDOFF 1\n" + tail + "controlName 99\nA\n"},
      {"huge length", "MIBO HANDOFF 1\ncontrolName 99999999999999999999999\nA\n" + tail},
      {"console colour out of range",
       "MIBO HANDOFF 1\ncontrolName 0\n\n" + tail + "console 16 0 0 1 1\n"},
      {"console row 0", "MIBO HANDOFF 1\ncontrolName 0\n\n" + tail + "console 7 0 0 0 1\n"},
      {"console column 81", "MIBO HANDOFF 1\ncontrolName 0\n\n" + tail + "console 7 0 0 1 81\n"},
      {"console short", "MIBO HANDOFF 1\ncontrolName 0\n\n" + tail + "console 7 0 0 1\n"},
      {"console long", "MIBO HANDOFF 1\ncontrolName 0\n\n" + tail + "console 7 0 0 1 1 1\n"},
      {"console twice",
       "MIBO HANDOFF 1\ncontrolName 0\n\n" + tail + "console 7 0 0 1 1\nconsole 7 0 0 1 1\n"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(decodeBlock(c.text)) << c.what;
    EXPECT_FALSE(package::decodeBlock(c.text)) << c.what << " (package helper)";
  }
  // The same frame with a proper controlName decodes, so the refusals above are not caused by the
  // tail.
  EXPECT_TRUE(decodeBlock("MIBO HANDOFF 1\ncontrolName 0\n\n" + tail));
}

TEST(BlockFormat, RefusesBlocksLargerThan64KiB) {
  const std::string overhead = encodeBlock(HandOffBlock{}, std::nullopt);
  HandOffBlock block;
  // The overhead was measured with a one-digit title length. The long title needs five digits,
  // which makes the block four bytes too large, and the loop takes those off again.
  block.packageTitle.assign(largestBlock - overhead.size(), 'x');  // the length grows too
  while (encodeBlock(block, std::nullopt).size() > largestBlock) block.packageTitle.pop_back();
  const std::string largest = encodeBlock(block, std::nullopt);
  ASSERT_EQ(largest.size(), largestBlock);
  EXPECT_TRUE(decodeBlock(largest));
  // A blank line at the end would be skipped as unknown, so here only the size can cause the
  // refusal.
  EXPECT_FALSE(decodeBlock(largest + "\n"));
  block.packageTitle += 'x';
  // The encoder still writes the oversized block; it is decoding that refuses it.
  EXPECT_FALSE(decodeBlock(encodeBlock(block, std::nullopt)));
}

// The helper for package programs speaks the same format as the shell.
TEST(BlockFormat, PackageHelperAgreesWithTheShell) {
  const HandOffBlock block{"A\r\nB", "\n", "OUT", "r", "T"};
  package::Block theirs{block.controlName,  block.dataName,     block.outputName,
                        block.reservedSlot, block.packageTitle, package::Console{1, 2, 3, 4, 5}};
  const std::string text = package::encodeBlock(theirs);
  // The helper carries the console inside its block while the shell takes it as a separate
  // argument, yet the bytes must be the same.
  EXPECT_EQ(text, encodeBlock(block, ConsoleLine{1, 2, 3, 4, 5}));
  const auto decoded = package::decodeBlock(sampleText);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->outputName, "ANOVA.OUT");
  EXPECT_EQ(decoded->dataName, package::plotMarker);
  ASSERT_TRUE(decoded->console);
  EXPECT_EQ(decoded->console->column, 18);
}

}  // namespace
}  // namespace mibo
