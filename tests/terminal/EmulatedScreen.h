#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace mibo::test {

// A terminal emulator (libvterm) fed bytes, read back as text and IBM palette colours.
// Rows and columns count from 1.
class EmulatedScreen {
 public:
  EmulatedScreen(int rows, int columns);
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void feed(std::string_view bytes);
  // Where the emulator's answers (such as a cursor position report) go; none: dropped.
  void onAnswer(std::function<void(std::string_view)> answer);
  void resize(int rows, int columns);
  int rows() const;
  int columns() const;

  std::string row(int n) const;                   // all columns, UTF-8, empty cells as blanks
  std::string rowTrimmed(int n) const;            // without blanks at the right
  std::string screenText() const;                 // every row trimmed, joined by "\n"
  char32_t character(int row, int column) const;  // an empty cell is a blank
  // Cell colours as IBM palette numbers (0-15); the terminal's default colours count as 7 on 0.
  int foreground(int row, int column) const;
  int background(int row, int column) const;
  std::pair<int, int> cursor() const;  // {row, column}
  bool cursorVisible() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace mibo::test
