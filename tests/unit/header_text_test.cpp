#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "HeaderPlainText.h"
#include "console/Console.h"
#include "console/Keyboard.h"
#include "session/HeaderSlices.h"
#include "shell/HeaderScramble.h"
#include "shell/HeaderText.h"

namespace mibo {
namespace {

std::string plainHeaderText() {
  return headerplain::readHeaderTextFile(MIBO_SOURCE_DIR "/tools/header_text.txt");
}

ShellState stateWithText(std::string text) {
  ShellState state;
  state.headerText = std::move(text);
  return state;
}

// How many screen rows `text` takes when printed from row 1 with a line end.
int rowsTaken(std::string_view text) {
  Console console;
  printLine(console, text);
  // The line end moves the cursor to the row after the text, so one is taken off. The count holds
  // as long as the text doesn't scroll the screen.
  return console.screen.row - 1;
}

TEST(HeaderText, StoredItemsDecodeToThePlainTextFile) {
  const auto items = storedHeaderItems();
  // Item 0 is a marker in front of the text, hence one more item than itemCount and loops that
  // start at 1.
  ASSERT_EQ(items.size(), HeaderScramble::itemCount + 1);
  for (std::size_t item = 1; item < items.size(); ++item)
    EXPECT_EQ(items[item].size(), HeaderScramble::itemLength) << "item " << item;
  EXPECT_EQ(decodeHeaderItems(items), plainHeaderText());
}

TEST(HeaderText, NoItemHoldsACommaAQuoteOrALineBreak) {
  const auto items = storedHeaderItems();
  for (std::size_t item = 0; item < items.size(); ++item)
    EXPECT_EQ(items[item].find_first_of(",\"\r\n"), std::string_view::npos) << "item " << item;
}

TEST(HeaderText, NoStoredItemShowsAHeadingLineInTheClear) {
  const auto items = storedHeaderItems();
  std::string stored;
  // The items are joined first, so a word that runs over the end of one item would be found too.
  for (std::size_t item = 1; item < items.size(); ++item) stored += items[item];
  for (const std::string_view word : {"Mibo", "MAIN", "control", "Statistical", "===="})
    EXPECT_EQ(stored.find(word), std::string::npos) << word;
}

TEST(HeaderText, DecodingTwiceGivesTheSameTextAndTheTitle) {
  ShellState state;
  // The old title shows that loading replaces it; otherwise a value that was merely left alone
  // could pass.
  state.block.packageTitle = "left by a package program";
  loadHeaderText(state);
  const std::string first = state.headerText;
  loadHeaderText(state);
  EXPECT_EQ(state.headerText, first);
  EXPECT_EQ(first.size(), HeaderScramble::textLength);
  // The title is the 60 characters from index 262 of the decoded text.
  EXPECT_EQ(state.block.packageTitle, first.substr(262, 60));
  EXPECT_EQ(state.block.packageTitle.size(), 60u);
}

TEST(HeaderText, OnlyPrintableCharactersSpacesAndReturns) {
  const std::string text = plainHeaderText();
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
    return c == '\r' ||
           (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126);
  }));
}

TEST(HeaderText, TheBannerFitsEightRowsAndTheScreenHeaderLeavesRoomBelow) {
  ShellState state;
  loadHeaderText(state);
  EXPECT_LE(rowsTaken(menuHeader(state)), 8);
  // 1540 characters cannot take fewer than 20 rows: the prompt follows on row 21.
  EXPECT_EQ(rowsTaken(screenHeader(state)), 20);
}

TEST(HeaderText, ReservedCodesStandForCommaQuoteAndReturn) {
  // One item of three characters, each stored as a reserved code, with the counters' first
  // three shifts taken back off.
  HeaderCounters counters;
  std::string item;
  const int codes[] = {HeaderScramble::storedComma, HeaderScramble::storedQuote,
                       HeaderScramble::storedReturn};
  std::string expected;
  for (const int code : codes) {
    item += static_cast<char>(code);
    int decoded = 0;
    if (code == HeaderScramble::storedComma) decoded = 44;
    if (code == HeaderScramble::storedQuote) decoded = 34;
    if (code == HeaderScramble::storedReturn) decoded = 13;
    // A reserved code is first turned back into 44, 34 or 13, and only then is the shift taken
    // off.
    expected += static_cast<char>(decoded - counters.shift());
    counters.advance();
  }
  const std::vector<std::string_view> items{"marker", item};
  EXPECT_EQ(decodeHeaderItems(items), expected);

  // Shifted values 30 and 31 decode to a carriage return and a comma.
  HeaderCounters fresh;
  std::string shifted;
  // Adding the shift here cancels the one the decoder takes off, leaving exactly the value that
  // stands for a return or, below, a comma.
  shifted += static_cast<char>(HeaderScramble::shiftedReturn + fresh.shift());
  fresh.advance();
  shifted += static_cast<char>(HeaderScramble::shiftedComma + fresh.shift());
  const std::vector<std::string_view> more{"", shifted};
  EXPECT_EQ(decodeHeaderItems(more), "\r,");
}

TEST(HeaderText, CountersRunAcrossItemBounds) {
  const auto items = storedHeaderItems();
  std::string joined;
  for (std::size_t item = 1; item < items.size(); ++item) joined += items[item];
  // One long item decodes the same as many short ones only if the counters don't restart at each
  // item.
  const std::vector<std::string_view> asOne{items[0], joined};
  EXPECT_EQ(decodeHeaderItems(asOne), decodeHeaderItems(items));
}

TEST(HeaderSlices, ByPositionWhateverTheCharacters) {
  std::string text;
  // Neighbouring characters differ, so a slice that starts one position off would not compare
  // equal.
  for (int i = 0; i < 1720; ++i) text += static_cast<char>('A' + i % 26);
  const ShellState state = stateWithText(text);
  EXPECT_EQ(menuHeader(state), text.substr(0, 420));
  EXPECT_EQ(screenHeader(state), text.substr(180));
  EXPECT_EQ(packageTitleSlice(state), text.substr(262, 60));
}

TEST(HeaderSlices, PastTheEndGiveWhatExists) {
  struct Case {
    std::size_t length;
    std::size_t menu, screen, title;
  };
  // A text of 300 characters leaves 300 - 180 = 120 for the screen header and 300 - 262 = 38 for
  // the title. A start beyond the end gives an empty slice, where a plain substr would throw.
  const Case cases[] = {
      {0, 0, 0, 0}, {100, 100, 0, 0}, {181, 181, 1, 0}, {300, 300, 120, 38}, {500, 420, 320, 60}};
  for (const Case& c : cases) {
    const ShellState state = stateWithText(std::string(c.length, 'x'));
    EXPECT_EQ(menuHeader(state).size(), c.menu) << c.length;
    EXPECT_EQ(screenHeader(state).size(), c.screen) << c.length;
    EXPECT_EQ(packageTitleSlice(state).size(), c.title) << c.length;
  }
}

TEST(HeaderPlainText, ChecksPositionsAndPadsRows) {
  // "ab" and a return fill positions 1 to 3, so the check for position 4 holds. The ">" row is
  // padded to 80 characters, here "c" and 79 spaces, and closed with a return.
  EXPECT_EQ(headerplain::parseHeaderText("# comment\n@1\n|ab\\r|\n@4\n>|c|\n"),
            "ab\rc" + std::string(79, ' ') + "\r");
  EXPECT_EQ(headerplain::parseHeaderText("|a\\\\b|\n"), "a\\b");
  // After two characters the next position is 3, so a check for 2 fails.
  EXPECT_THROW(headerplain::parseHeaderText("|ab|\n@2\n"), headerplain::PlainTextError);
  EXPECT_THROW(headerplain::parseHeaderText("ab\n"), headerplain::PlainTextError);
  EXPECT_THROW(headerplain::parseHeaderText("|a\\tb|\n"), headerplain::PlainTextError);
  EXPECT_THROW(headerplain::parseHeaderText(">|" + std::string(81, 'x') + "|\n"),
               headerplain::PlainTextError);
}

// Runs the build's encoder on `plain` (no shell); gives its exit status.
int runEncoder(const std::string& plain, const std::string& output) {
  const std::string encoder = MIBO_BUILD_DIR "/tools/mibo_header_encoder";
  // posix_spawn takes pointers to non-const characters, hence the casts; the list must end in a
  // null pointer.
  std::vector<char*> argv{const_cast<char*>(encoder.c_str()), const_cast<char*>(plain.c_str()),
                          const_cast<char*>(output.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 goes to /dev/null, so the encoder's expected error messages stay out of the test
  // output.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, encoder.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The result -1 means that the encoder didn't start or, below, that it didn't exit normally, so
  // it matches neither expected status.
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeaderEncoder, RefusesATextOfAnyOtherLength) {
  // mkdtemp writes the folder's final name over the X characters, so this has to be a writable
  // array.
  char pattern[] = "/tmp/mibo-encoder-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string full = plainHeaderText();
  struct Case {
    std::string name;
    std::string content;
    int status;
  };
  // The real file, and the same text one character short or long, written as plain bars.
  std::string escaped;
  // Returns and backslashes are written as escapes, because the parser reads them in that form
  // between the bars.
  for (const char c : full)
    escaped += c == '\r' ? std::string("\\r") : c == '\\' ? std::string("\\\\") : std::string(1, c);
  const Case cases[] = {
      {"the file as it is", "|" + escaped + "|\n", 0},
      {"one short", "|" + escaped.substr(1) + "|\n", 1},
      {"one long", "|" + escaped + "x|\n", 1},
      {"a wrong position check", "@2\n|" + escaped + "|\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plain = (folder / "plain.txt").string();
    const std::string output = (folder / "items.inc").string();
    // Output from an earlier case would hide whether this run wrote the file. A refused text must
    // leave none.
    std::filesystem::remove(output);
    std::ofstream(plain, std::ios::binary) << c.content;
    EXPECT_EQ(runEncoder(plain, output), c.status);
    EXPECT_EQ(std::filesystem::exists(output), c.status == 0);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mibo
