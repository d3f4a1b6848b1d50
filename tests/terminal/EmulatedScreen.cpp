/*
 * Feeds terminal output to libvterm and reads the resulting cells back as UTF-8 text, colours and
 * cursor position. Bytes enter through feed(), and replies the emulator generates leave through
 * the callback given to onAnswer(). The readers query libvterm afresh on each call, except for
 * cursor visibility, which a callback records as it changes. Callers count from 1 and libvterm
 * from 0, so positions are shifted on the way in and out.
 */
#include "terminal/EmulatedScreen.h"

#include <vterm.h>

#include <array>
#include <cstdint>

namespace mibo::test {

namespace {

// ANSI colour index (0-15) to IBM palette number: red and blue, yellow and cyan trade places.
int ibmFromAnsi(int ansi) {
  // The low three bits pick the hue and bit 3, the bright flag, is kept: 1 becomes 4, and 9
  // becomes 4 + 8 = 12. Larger indexes fold into 0-15.
  static constexpr std::array<int, 8> table{0, 4, 2, 6, 1, 5, 3, 7};
  return table[ansi & 7] + (ansi & 8);
}

// The first byte tells the length and each later byte carries six bits: U+00E9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// libvterm holds raw pointers to this object and to its callbacks member, so it lives on the heap
// at a fixed address until the terminal is freed.
struct EmulatedScreen::State {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};
  bool cursorVisible = true;
  std::function<void(std::string_view)> answer;

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
};

EmulatedScreen::EmulatedScreen(int rows, int columns) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.vt = vterm_new(rows, columns);
  vterm_set_utf8(s.vt, 1);
  s.screen = vterm_obtain_screen(s.vt);
  s.callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<State*>(user)->cursorVisible = value->boolean != 0;
    return 1;
  };
  vterm_screen_set_callbacks(s.screen, &s.callbacks, &s);
  // The reset comes after the callbacks are set, so the initial cursor visibility is reported to
  // them too.
  vterm_screen_reset(s.screen, 1);
  vterm_output_set_callback(
      s.vt,
      [](const char* bytes, size_t length, void* user) {
        auto& answer = static_cast<State*>(user)->answer;
        if (answer) answer(std::string_view(bytes, length));
      },
      &s);
}

EmulatedScreen::~EmulatedScreen() {
  // This frees the screen layer as well, while the State its callbacks point at still exists.
  vterm_free(state_->vt);
}

void EmulatedScreen::feed(std::string_view bytes) {
  vterm_input_write(state_->vt, bytes.data(), bytes.size());
  vterm_screen_flush_damage(state_->screen);
}

void EmulatedScreen::onAnswer(std::function<void(std::string_view)> answer) {
  state_->answer = std::move(answer);
}

void EmulatedScreen::resize(int rows, int columns) {
  vterm_set_size(state_->vt, rows, columns);
}

int EmulatedScreen::rows() const {
  int rows = 0, columns = 0;
  vterm_get_size(state_->vt, &rows, &columns);
  return rows;
}

int EmulatedScreen::columns() const {
  int rows = 0, columns = 0;
  vterm_get_size(state_->vt, &rows, &columns);
  return columns;
}

char32_t EmulatedScreen::character(int row, int column) const {
  VTermScreenCell cell = state_->cell(row, column);
  // Only the first code point is returned; combining marks in the same cell show up in row()
  // alone.
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::string EmulatedScreen::row(int n) const {
  std::string text;
  // A row outside the screen gives an empty string, unlike a blank row, which gives blanks.
  if (n < 1 || n > rows()) return text;
  for (int c = 1, last = columns(); c <= last; ++c) {
    VTermScreenCell cell = state_->cell(n, c);
    if (cell.width == 0) continue;  // the right half of a wide character
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    // A cell can hold a base character and its combining marks; a zero ends the list unless the
    // array is full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      appendUtf8(text, cell.chars[i]);
  }
  return text;
}

std::string EmulatedScreen::rowTrimmed(int n) const {
  std::string text = row(n);
  // On an all-blank row the search returns npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string EmulatedScreen::screenText() const {
  std::string text;
  for (int r = 1, last = rows(); r <= last; ++r) {
    if (r > 1) text += '\n';
    text += rowTrimmed(r);
  }
  return text;
}

int EmulatedScreen::foreground(int row, int column) const {
  VTermScreenCell cell = state_->cell(row, column);
  // Direct RGB colours are not matched to the palette; they count as the default too.
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg)) return 7;
  return ibmFromAnsi(cell.fg.indexed.idx);
}

int EmulatedScreen::background(int row, int column) const {
  VTermScreenCell cell = state_->cell(row, column);
  // An indexed background goes through the same table as the foreground: ANSI 4, blue, comes back
  // as 1.
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || !VTERM_COLOR_IS_INDEXED(&cell.bg)) return 0;
  return ibmFromAnsi(cell.bg.indexed.idx);
}

std::pair<int, int> EmulatedScreen::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(state_->vt), &pos);
  return {pos.row + 1, pos.col + 1};
}

bool EmulatedScreen::cursorVisible() const {
  return state_->cursorVisible;
}

}  // namespace mibo::test
