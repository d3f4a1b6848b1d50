#include "session/HandOff.h"

#include "console/Failure.h"

namespace mibo {

void handOff(ShellState&, std::string_view) { throw Failure("hand-off not built yet"); }

}  // namespace mibo
