#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/Session.h"

namespace mibo::kit {

// The shell's prompts. With a default, the prompt shows it before "//" ("Skip: 0// ") and an
// empty reply takes it. Ctrl+C at any of them abandons the program (Abandoned).

// The reply as typed.
std::string ask(Session& session, std::string_view prompt, std::string_view defaultReply = {});
// The reply's leading number, rounded to a whole one; no digit counts as 0. A number beyond
// -32768..32767 is told and asked again.
std::int16_t askNumber(Session& session, std::string_view prompt, std::string_view defaultReply);
// Yes or no by the first letter: the default unless the reply starts with the other letter.
bool askYes(Session& session, std::string_view prompt, bool defaultYes);

// A message: the text behind five blanks, in lines that fit the screen.
void say(Session& session, std::string_view text);
// An empty line, "Press any key to continue" and one key (Ctrl+C abandons).
void waitForAnyKey(Session& session);

// The prompt as shown: "     Skip: 0// " for ("     Skip: ", "0").
std::string promptText(std::string_view prompt, std::string_view defaultReply);

}  // namespace mibo::kit
