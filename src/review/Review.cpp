#include "review/Review.h"

namespace mibo {

// Not built yet: nothing is offered.
void reviewOutput(ShellState&) {}

}  // namespace mibo
