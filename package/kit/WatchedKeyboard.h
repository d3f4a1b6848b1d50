#pragma once

#include <deque>
#include <exception>
#include <optional>

#include "console/Keyboard.h"

namespace mibo::kit {

// The user pressed Ctrl+C: the program is abandoned.
struct Abandoned : std::exception {
  const char* what() const noexcept override { return "abandoned at the user's request"; }
};

// The keyboard of a package program: every key as the terminal gives it, but Ctrl+C, which
// abandons the program wherever a key is read (at a prompt, at "Press any key").
class WatchedKeyboard : public Keyboard {
 public:
  explicit WatchedKeyboard(Keyboard& keys) : keys_(keys) {}

  std::optional<Key> pollKey() override;
  Key waitKey() override;  // throws Abandoned at Ctrl+C
  // Between reads, during long work: takes the keys typed so far, kept in order for the
  // prompts to come; throws Abandoned when Ctrl+C is among them.
  void watch();

 private:
  Keyboard& keys_;
  std::deque<Key> held_;
};

bool isInterrupt(const Key& key);

}  // namespace mibo::kit
