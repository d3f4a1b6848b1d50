/*
 * Decodes the stored header items into one text by undoing a running shift character by character,
 * then keeps that text and the package title in the shell state.
 */
#include "shell/HeaderText.h"

#include <array>

#include "session/HeaderSlices.h"
#include "shell/HeaderScramble.h"

namespace mibo {

namespace {

constexpr std::array<std::string_view, HeaderScramble::itemCount + 1> headerItems{
#include "HeaderItems.inc"
};

char decodeCharacter(unsigned char stored, const HeaderCounters& counters) {
  int code = stored;
  if (code == HeaderScramble::storedComma)
    code = 44;
  else if (code == HeaderScramble::storedQuote)
    code = 34;
  else if (code == HeaderScramble::storedReturn)
    code = 13;
  // The reserved codes must be mapped back before the shift comes off. With both counters at 7,
  // stored 200 becomes 44 and then 37, a percent sign, while stored 37 becomes 30, which stands
  // for a carriage return.
  code -= counters.shift();
  if (code == HeaderScramble::shiftedReturn)
    code = 13;
  else if (code == HeaderScramble::shiftedComma)
    code = 44;
  return static_cast<char>(code);
}

}  // namespace

std::span<const std::string_view> storedHeaderItems() {
  return headerItems;
}

std::string decodeHeaderItems(std::span<const std::string_view> items) {
  std::size_t size = 0;
  for (std::size_t item = 1; item < items.size(); ++item) size += items[item].size();
  std::string text;
  text.reserve(size);
  HeaderCounters counters;
  for (std::size_t item = 1; item < items.size(); ++item) {
    for (const char stored : items[item]) {
      // Without the cast, codes above 127 would be negative where char is signed.
      text += decodeCharacter(static_cast<unsigned char>(stored), counters);
      counters.advance();
    }
  }
  return text;
}

void loadHeaderText(ShellState& state) {
  state.headerText = decodeHeaderItems(storedHeaderItems());
  state.block.packageTitle = packageTitleSlice(state);
}

}  // namespace mibo
