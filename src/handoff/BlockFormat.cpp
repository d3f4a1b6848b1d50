/*
 * Writes and reads the text form of a hand-off block: a fixed first line, then named slots, then
 * an optional console line. Each slot is a line with its name and byte count, followed by that
 * many bytes and a line end, so a value may itself hold line feeds. Encoding and decoding run off
 * the same two tables, which keeps them in step. Decoding takes the slots in any order but wants
 * each exactly once, and gives up on the first thing it cannot accept.
 */
#include "handoff/BlockFormat.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace mibo {

namespace {

using handoff::consoleWord;
using handoff::firstLine;
using handoff::slotNames;

// The member pointer ties a wire name to its field, so one loop can write the slots and one lookup
// can fill them.
struct SlotEntry {
  std::string_view name;
  std::string HandOffBlock::*value;
};

// The slots in their fixed order on the wire.
constexpr std::array<SlotEntry, 5> slotTable{{
    {slotNames[0], &HandOffBlock::controlName},
    {slotNames[1], &HandOffBlock::dataName},
    {slotNames[2], &HandOffBlock::outputName},
    {slotNames[3], &HandOffBlock::reservedSlot},
    {slotNames[4], &HandOffBlock::packageTitle},
}};

struct ConsoleField {
  int ConsoleLine::*value;
  int lowest;
  int highest;
};

// `place` is both the number's position on the console line and its index in consoleRanges.
constexpr ConsoleField consoleField(int ConsoleLine::*value, std::size_t place) {
  return {value, handoff::consoleRanges[place].lowest, handoff::consoleRanges[place].highest};
}

constexpr std::array<ConsoleField, 5> consoleFields{{
    consoleField(&ConsoleLine::foreground, 0),
    consoleField(&ConsoleLine::background, 1),
    consoleField(&ConsoleLine::border, 2),
    consoleField(&ConsoleLine::row, 3),
    consoleField(&ConsoleLine::column, 4),
}};

// Reads the text line by line and value by value; every read fails rather than run past
// the end.
class Reader {
 public:
  // Lines and values are views into this text, so it must outlive them; decodeBlock copies what it
  // keeps.
  explicit Reader(std::string_view text) : text_(text) {}
  bool atEnd() const { return position_ == text_.size(); }

  // The next line without its LF (and a CR before it); empty optional when no LF ends it.
  std::optional<std::string_view> line() {
    const std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view result = text_.substr(position_, end - position_);
    position_ = end + 1;
    if (!result.empty() && result.back() == '\r') result.remove_suffix(1);
    return result;
  }

  // `length` bytes followed by LF (or CR LF).
  std::optional<std::string_view> value(std::size_t length) {
    // Compared by subtraction because `position_ + length` could wrap for a huge length;
    // `position_` never passes the end of the text.
    if (text_.size() - position_ < length) return std::nullopt;
    std::string_view result = text_.substr(position_, length);
    std::size_t next = position_ + length;
    // The count decides where the value ends, so a CR inside the counted bytes stays part of it;
    // only one after them is taken as line end.
    if (next < text_.size() && text_[next] == '\r') ++next;
    if (next >= text_.size() || text_[next] != '\n') return std::nullopt;
    position_ = next + 1;
    return result;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// A whole unsigned decimal number, nothing else.
std::optional<std::size_t> parseLength(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still be too large for size_t; from_chars reports that as an error.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "console FG BG BORDER ROW COLUMN": five numbers in range, separated by single spaces.
std::optional<ConsoleLine> parseConsole(std::string_view rest) {
  ConsoleLine console;
  for (std::size_t i = 0; i < consoleFields.size(); ++i) {
    const std::size_t space = rest.find(' ');
    const bool last = i + 1 == consoleFields.size();
    // A space must follow every number but the fifth, so four numbers, six numbers or a trailing
    // blank all fail here. A double space leaves an empty number, which parseLength refuses.
    if (last != (space == std::string_view::npos)) return std::nullopt;
    const auto number = parseLength(rest.substr(0, space));
    const ConsoleField& field = consoleFields[i];
    if (!number || *number < static_cast<std::size_t>(field.lowest) ||
        *number > static_cast<std::size_t>(field.highest)) {
      return std::nullopt;
    }
    console.*field.value = static_cast<int>(*number);
    if (!last) rest.remove_prefix(space + 1);
  }
  return console;
}

const SlotEntry* findSlot(std::string_view name) {
  for (const SlotEntry& slot : slotTable) {
    if (slot.name == name) return &slot;
  }
  return nullptr;
}

}  // namespace

// Sizes are in bytes. The value "X.CTL" goes out as its slot name, " 5", LF, "X.CTL", LF; an empty
// value as " 0" and an empty line.
std::string encodeBlock(const HandOffBlock& block, const std::optional<ConsoleLine>& console) {
  std::string text(firstLine);
  text += '\n';
  for (const SlotEntry& slot : slotTable) {
    const std::string& value = block.*slot.value;
    text += slot.name;
    text += ' ';
    text += std::to_string(value.size());
    text += '\n';
    text += value;
    text += '\n';
  }
  if (console) {
    text += consoleWord;
    for (const ConsoleField& field : consoleFields) {
      text += ' ';
      text += std::to_string((*console).*field.value);
    }
    text += '\n';
  }
  return text;
}

std::optional<DecodedBlock> decodeBlock(std::string_view text) {
  if (text.size() > largestBlock) return std::nullopt;
  Reader reader(text);
  if (reader.line() != firstLine) return std::nullopt;

  DecodedBlock decoded;
  std::array<bool, slotTable.size()> seen{};
  while (!reader.atEnd()) {
    const auto line = reader.line();
    if (!line) return std::nullopt;  // a last line cut off before its end
    const std::size_t space = line->find(' ');
    const std::string_view word = line->substr(0, space);
    // Without this case `space + 1` would wrap to 0 and hand back the whole line as the rest.
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line->substr(space + 1);

    if (const SlotEntry* slot = findSlot(word)) {
      // findSlot returns a pointer into slotTable, so the difference is the slot's index in
      // `seen`.
      const auto index = static_cast<std::size_t>(slot - slotTable.data());
      const auto length = parseLength(rest);
      if (space == std::string_view::npos || !length || seen[index]) return std::nullopt;
      // Must be read straight after its length line; otherwise the value's bytes would be taken
      // for further lines.
      const auto value = reader.value(*length);
      if (!value) return std::nullopt;
      decoded.block.*slot->value = std::string(*value);
      seen[index] = true;
    } else if (word == consoleWord) {
      // A second console line fails the whole block rather than replacing the first.
      if (space == std::string_view::npos || decoded.console) return std::nullopt;
      decoded.console = parseConsole(rest);
      if (!decoded.console) return std::nullopt;
    }
    // Any other line belongs to a later version of the protocol: skipped.
  }
  // A missing slot fails the block, while an absent console line just leaves `console` empty.
  for (bool found : seen) {
    if (!found) return std::nullopt;
  }
  return decoded;
}

}  // namespace mibo
