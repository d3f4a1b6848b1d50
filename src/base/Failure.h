#pragma once

#include <stdexcept>
#include <string>

namespace mibo {

// The one kind of failure of the shell's operations. It abandons the action under way and
// reaches the failure path in force; the reason is kept for diagnostics only, never acted on.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Ctrl+C at a prompt: the action under way is abandoned (at the main menu, the shell ends).
struct Interrupted : std::exception {
  const char* what() const noexcept override { return "interrupted"; }
};

// The keyboard has gone (the terminal hung up, or a test's keys ran out): the shell ends.
struct EndOfInput : std::exception {
  const char* what() const noexcept override { return "end of input"; }
};

}  // namespace mibo
