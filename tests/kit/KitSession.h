#pragma once

#include <chrono>
#include <string_view>

#include "DialogRun.h"
#include "kit/Session.h"
#include "kit/WatchedKeyboard.h"
#include "platform/SystemCalls.h"

namespace mibo::test {

// A package program's session on a scripted keyboard, watched for Ctrl+C as the frame does,
// with no terminal and a clock that moves only when told.
struct KitSession {
  explicit KitSession(std::string_view keys = {}) : watched(script) {
    for (const Key& key : keysOf(keys)) script.keys.push_back(key);
    session.channels.system = &realSystemCalls();
    session.console.keyboard = &watched;
    session.keys = &watched;
    session.now = [this] { return clock; };
  }
  KitSession(const KitSession&) = delete;
  KitSession& operator=(const KitSession&) = delete;

  ScriptedKeyboard script;
  kit::WatchedKeyboard watched;
  std::chrono::steady_clock::time_point clock{};
  kit::Session session;
};

}  // namespace mibo::test
