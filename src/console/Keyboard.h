#pragma once

#include <optional>

#include "console/Keys.h"

namespace mibo {

// Where keys come from: the real terminal, or a test's script.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A key that is waiting, or none; never blocks.
  virtual std::optional<Key> pollKey() = 0;
  // Blocks until a key comes. Throws EndOfInput when no key can come any more.
  virtual Key waitKey() = 0;
  // Input typed ahead is known to wait already, so that the next key read need not wait for
  // the user (and whatever waits to be shown may go out later); false when not known.
  virtual bool typedAhead() { return false; }
};

}  // namespace mibo
