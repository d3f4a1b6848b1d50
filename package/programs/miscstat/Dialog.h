#pragma once

#include "kit/Session.h"

namespace mibo::miscstat {

// The program's screens: its menu, then what the analysis chosen needs to know, the output;
// then the data read and the report written. Choice 6 goes back to the shell with nothing
// to review.
void runDialog(kit::Session& session);

}  // namespace mibo::miscstat
