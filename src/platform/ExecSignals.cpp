/*
 * Construction empties the signal mask and resets SIGPIPE, saving both old settings; destruction
 * puts the SIGPIPE action back before the mask.
 */
#include "platform/ExecSignals.h"

namespace mibo {

SignalsForExec::SignalsForExec() {
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, &mask_);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(SIGPIPE, &byDefault, &pipe_);
}

SignalsForExec::~SignalsForExec() {
  ::sigaction(SIGPIPE, &pipe_, nullptr);
  ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
}

}  // namespace mibo
