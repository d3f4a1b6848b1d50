#include "terminal/KeyDecoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mibo {
namespace {

using namespace std::chrono_literals;
using Time = KeyDecoder::Time;

// A key that stands for a character carries the same bytes as text and as sequence.
Key typed(std::string text) {
  return Key{text, text};
}
// A key without a character, such as an arrow: the text is empty and the sequence alone identifies
// it.
Key silent(std::string sequence) {
  return Key{"", std::move(sequence)};
}

struct Arrival {
  std::chrono::milliseconds at;
  std::string bytes;
};

struct DecodeCase {
  const char* name;
  std::vector<Arrival> arrivals;
  std::chrono::milliseconds readAt;  // keys are taken after each arrival and once more here
  std::vector<Key> keys;
};

// Plays the arrivals in order, taking out all ready keys after each one, then once more at readAt
// so that a wait can run out. Nothing is asked for between arrivals, so a pause has to be noticed
// by the decoder from the times it is given.
std::vector<Key> decode(const DecodeCase& c) {
  KeyDecoder decoder;
  Time start{};
  std::vector<Key> keys;
  auto drain = [&](Time now) {
    while (auto key = decoder.next(now)) keys.push_back(*key);
  };
  for (const auto& arrival : c.arrivals) {
    decoder.feed(arrival.bytes, start + arrival.at);
    drain(start + arrival.at);
  }
  drain(start + c.readAt);
  return keys;
}

// The wait is 50 ms: a lone Escape read at 49 ms gives nothing, at 50 ms a key. A sequence is cut
// at 32 bytes: Escape, the bracket and 30 of the 40 digits form one silent key, and the other 10
// digits and the tilde come out as typed keys. Bytes that are not valid UTF-8 come out one by one,
// so none are lost.
const DecodeCase decodeCases[] = {
    {"AsciiAndControls",
     {{0ms, "aB\r\x7f\t\x03"}},
     0ms,
     {typed("a"), typed("B"), typed("\r"), typed("\x7f"), typed("\t"), typed("\x03")}},
    {"Utf8Characters",
     {{0ms, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"}},
     0ms,
     {typed("\xc3\xa9"), typed("\xe2\x82\xac"), typed("\xf0\x9f\x98\x80")}},
    {"Utf8SplitAcrossReads",
     {{0ms, "\xe2"}, {3ms, "\x82"}, {6ms, "\xac!"}},
     6ms,
     {typed("\xe2\x82\xac"), typed("!")}},
    {"ArrowKeys",
     {{0ms, "\x1b[A\x1b[B\x1b[C\x1b[D"}},
     0ms,
     {silent("\x1b[A"), silent("\x1b[B"), silent("\x1b[C"), silent("\x1b[D")}},
    {"FunctionAndModifiedKeys",
     {{0ms, "\x1bOP\x1b[15~\x1b[1;5C\x1b[[A"}},
     0ms,
     {silent("\x1bOP"), silent("\x1b[15~"), silent("\x1b[1;5C"), silent("\x1b[[A")}},
    {"ArrowSplitAcrossReads", {{0ms, "\x1b"}, {10ms, "["}, {20ms, "A"}}, 20ms, {silent("\x1b[A")}},
    {"AltAndCharacter",
     {{0ms, "\x1bx\x1b\xc3\xa9"}},
     0ms,
     {silent("\x1bx"), silent("\x1b\xc3\xa9")}},
    {"LoneEscapeAfterTheWait", {{0ms, "\x1b"}}, 50ms, {typed("\x1b")}},
    {"LoneEscapeStillWaiting", {{0ms, "\x1b"}}, 49ms, {}},
    {"EscapeThenArrow", {{0ms, "\x1b\x1b[A"}}, 0ms, {typed("\x1b"), silent("\x1b[A")}},
    // Bytes after a pause longer than the wait do not join the Escape, even when nobody
    // asked for a key during the pause.
    {"EscapeThenLateBytes",
     {{0ms, "\x1b"}, {80ms, "[A"}},
     80ms,
     {typed("\x1b"), typed("["), typed("A")}},
    {"UnfinishedSequenceAfterTheWait", {{0ms, "\x1b[1;"}}, 50ms, {silent("\x1b[1;")}},
    {"SequenceBrokenByControl", {{0ms, "\x1b[1\r"}}, 0ms, {silent("\x1b[1"), typed("\r")}},
    {"InvalidBytesAreKeysOfTheirOwn",
     {{0ms, "\xff\x80\xc3(\xc0\xaf"}},
     0ms,
     {typed("\xff"), typed("\x80"), typed("\xc3"), typed("("), typed("\xc0"), typed("\xaf")}},
    {"SurrogateIsInvalid",
     {{0ms, "\xed\xa0\x80"}},
     0ms,
     {typed("\xed"), typed("\xa0"), typed("\x80")}},
    {"CutShortCharacterAfterTheWait", {{0ms, "\xe2\x82"}}, 50ms, {typed("\xe2"), typed("\x82")}},
    {"RunawaySequenceIsCut",
     {{0ms, "\x1b[" + std::string(40, '1') + "~"}},
     0ms,
     {silent("\x1b[" + std::string(30, '1')), typed("1"), typed("1"), typed("1"), typed("1"),
      typed("1"), typed("1"), typed("1"), typed("1"), typed("1"), typed("1"), typed("~")}},
    {"EscapeBeforeInvalidByte", {{0ms, "\x1b\xff"}}, 0ms, {typed("\x1b"), typed("\xff")}},
};

class KeyDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, GivesOneKeyPerPress) {
  EXPECT_EQ(decode(GetParam()), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoding, testing::ValuesIn(decodeCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(KeyDecoder, LoneEscapeWaitsExactlyTheTimeout) {
  KeyDecoder decoder;
  Time start{};
  decoder.feed("\x1b", start);
  EXPECT_EQ(decoder.deadline(), start + KeyDecoder::escapeTimeout);
  // The limit is inclusive: 1 ms before it the Escape is still held, at the limit it is given out.
  EXPECT_FALSE(decoder.next(start + KeyDecoder::escapeTimeout - 1ms));
  EXPECT_EQ(decoder.next(start + KeyDecoder::escapeTimeout), typed("\x1b"));
  EXPECT_TRUE(decoder.empty());
  EXPECT_FALSE(decoder.deadline());
}

TEST(KeyDecoder, NothingHeldBackHasNoDeadline) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("q", Time{});
  EXPECT_EQ(decoder.next(Time{}), typed("q"));
  EXPECT_FALSE(decoder.deadline());
  // An empty decoder makes up no key, however much time passes.
  EXPECT_FALSE(decoder.next(Time{} + 1s));
}

}  // namespace
}  // namespace mibo
