// A long session at the main menu: a hundred thousand round trips through invalid choices,
// every handler's failure, help and the directory listing leave memory, stack depth and the
// open descriptors as they were.

#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"
#include "dialog/launch_helpers.h"
#include "dialog/menu_probes.h"
#include "dialog/process_probes.h"
#include "files/Channels.h"
#include "support/DialogRun.h"

// AddressSanitizer, as GCC and clang each tell it.
#if defined(__SANITIZE_ADDRESS__)
#define MIBO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIBO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(MIBO_ADDRESS_SANITIZER)
// From the sanitizer's runtime: the bytes the program has allocated and not freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace mibo::test {
namespace {

#if defined(MIBO_ADDRESS_SANITIZER)
constexpr long roundTrips = 10'000;
// Under the sanitizer freed memory is held in quarantine, so the resident set says nothing;
// the bytes still allocated do.
std::size_t liveHeapBytes() {
  return __sanitizer_get_current_allocated_bytes();
}
constexpr bool residentSetMeaningful = false;
#else
constexpr long roundTrips = 100'000;
std::size_t liveHeapBytes() {
  return mallinfo2().uordblks;
}
constexpr bool residentSetMeaningful = true;
#endif
constexpr long firstMeasure = roundTrips / 10;

// One round trip each: typed at the main menu, ending at the main menu again. "Press any key
// to continue" is answered by the keyboard itself.
constexpr std::array<std::string_view, 15> roundTripKeys{
    "x\r",            // not a choice
    "0\r",            // out of range
    "99999\r",        // beyond 16 bits
    "1\rNOPE.CTL\r",  // the control file is missing
    "1\rBAD.CTL\r",   // the control file has no END line
    "1\r\r",          // no name: straight back
    "6\r\r",          // an empty name is not a valid file name
    "7\r2\r\r",       // the same for the data storage file
    "4\r\r\r",        // crosstabulation stopped at once
    "H\r\r",          // help left at once
    "H\r1\rx",        // a help file paged through its page mark
    "H\r2\r",         // a help file that is not there
    "D\r*.CTL\r\r",   // the directory listing
    "D\r*.ZZZ\r",     // a listing that matches nothing
    "2\r1\rNOPE.CTL\r",
};

struct Measure {
  long resident = 0;
  std::size_t heap = 0;
};

// Types the round trips one after another, generating the keys as they are asked for, and
// watches every return to the main menu: no channel open there, the stack at the same depth
// each time, and the memory measured after `firstMeasure` trips and at the end.
class RoundTripKeyboard : public Keyboard {
 public:
  explicit RoundTripKeyboard(const ShellState& state) : state_(state) {}

  long trips = 0;
  bool channelOpenAtMenu = false;
  bool stuck = false;  // a round trip's keys ran out before the main menu came back
  std::uintptr_t menuDepth = 0;
  bool depthChanged = false;
  std::uintptr_t deepestEarly = UINTPTR_MAX;  // the lowest stack address in the first trips
  std::uintptr_t deepest = UINTPTR_MAX;
  Measure early;
  Measure late;

  std::optional<Key> pollKey() override { return std::nullopt; }
  Key waitKey() override {
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (here < deepest) deepest = here;
    if (trips <= firstMeasure && here < deepestEarly) deepestEarly = here;
    const Screen& screen = state_.console.screen;
    if (atMainMenuPrompt(screen)) {
      if (next_ == roundTripKeys[current_].size()) {
        ++trips;
        current_ = (current_ + 1) % roundTripKeys.size();
        next_ = 0;
      } else if (trips > 0 || next_ > 0) {
        stuck = true;  // back at the menu with keys of the round trip left over
        throw EndOfInput();
      }
      return atMenu(here);
    }
    if (atAnyKeyPrompt(screen)) return Key{"x", "x"};
    if (next_ == roundTripKeys[current_].size()) {
      stuck = true;
      throw EndOfInput();
    }
    const std::string text(1, roundTripKeys[current_][next_++]);
    return Key{text, text};
  }

 private:
  Key atMenu(std::uintptr_t here) {
    for (int channel = 1; channel <= highestChannel; ++channel) {
      if (isOpen(state_.channels, channel)) channelOpenAtMenu = true;
    }
    if (menuDepth == 0) menuDepth = here;
    if (here != menuDepth) depthChanged = true;
    if (trips == firstMeasure) early = Measure{residentBytes(), liveHeapBytes()};
    if (trips == roundTrips) {
      late = Measure{residentBytes(), liveHeapBytes()};
      throw EndOfInput();
    }
    const std::string text(1, roundTripKeys[current_][next_++]);
    return Key{text, text};
  }

  const ShellState& state_;
  std::size_t current_ = 0;
  std::size_t next_ = 0;
};

TEST(LongRun, RoundTripsThroughEveryFailureLeaveMemoryAndStackFlat) {
  DialogRun run;
  run.writeFile("ANOVA.CTL", crlfLines({"ANOVA.OUT", "title", "END", "1"}));
  run.writeFile("BAD.CTL", crlfLines({"BAD.OUT", "a title and no end"}));
  run.writeFile("AOVHELP.HLP", crlfLines({"first line", "%%%%%", "second line"}));
  RoundTripKeyboard keyboard(run.state);
  run.state.console.keyboard = &keyboard;

  const std::set<int> descriptorsBefore = openDescriptors();
  run.run(std::vector<Key>{});
  EXPECT_EQ(openDescriptors(), descriptorsBefore);

  ASSERT_FALSE(keyboard.stuck) << "round trip " << keyboard.trips << " did not come back:\n"
                               << run.screenText();
  ASSERT_EQ(keyboard.trips, roundTrips);
  std::cout << "[ long run ] " << keyboard.trips << " round trips; resident "
            << keyboard.early.resident << " -> " << keyboard.late.resident << " bytes, heap "
            << keyboard.early.heap << " -> " << keyboard.late.heap << " bytes, deepest stack "
            << (keyboard.menuDepth - keyboard.deepest) << " bytes below the main menu\n";
  EXPECT_FALSE(keyboard.channelOpenAtMenu);
  EXPECT_FALSE(keyboard.depthChanged) << "the main menu ran at more than one stack depth";
  EXPECT_EQ(keyboard.deepest, keyboard.deepestEarly) << "the stack went deeper later on";
  // A leak of a few bytes per round trip would show as hundreds of kilobytes here.
  EXPECT_LE(keyboard.late.heap, keyboard.early.heap + 16 * 1024)
      << "heap in use grew from " << keyboard.early.heap << " to " << keyboard.late.heap;
  if (residentSetMeaningful) {
    EXPECT_LE(keyboard.late.resident, keyboard.early.resident + 512 * 1024)
        << "resident set grew from " << keyboard.early.resident << " to " << keyboard.late.resident;
  }
}

}  // namespace
}  // namespace mibo::test
