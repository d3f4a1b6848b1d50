/*
 * Hands out keys in typed order, those held by watch() before new ones. Ctrl+C throws as soon as
 * it is taken from the underlying keyboard, so held_ never contains it and pollKey need not check
 * there.
 */
#include "kit/WatchedKeyboard.h"

namespace mibo::kit {

bool isInterrupt(const Key& key) {
  return key.text == "\x03";
}

std::optional<Key> WatchedKeyboard::pollKey() {
  if (!held_.empty()) {
    Key key = std::move(held_.front());
    held_.pop_front();
    return key;
  }
  std::optional<Key> key = keys_.pollKey();
  if (key && isInterrupt(*key)) throw Abandoned{};
  return key;
}

Key WatchedKeyboard::waitKey() {
  if (std::optional<Key> key = pollKey()) return *key;
  Key key = keys_.waitKey();
  if (isInterrupt(key)) throw Abandoned{};
  return key;
}

void WatchedKeyboard::watch() {
  while (std::optional<Key> key = keys_.pollKey()) {
    if (isInterrupt(*key)) throw Abandoned{};
    held_.push_back(std::move(*key));
  }
}

}  // namespace mibo::kit
