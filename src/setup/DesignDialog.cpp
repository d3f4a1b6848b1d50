#include "setup/DesignDialog.h"

namespace mibo {

void designDialog(ShellState&) {}

}  // namespace mibo
