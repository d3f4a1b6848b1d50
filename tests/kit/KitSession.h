#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "DialogRun.h"
#include "console/Screen.h"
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

// Row 25 of the session's screen, where the progress shows, without its trailing blanks.
inline std::string row25(const kit::Session& session) {
  const std::string text = rowText(session.console.screen, 25);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace mibo::test
