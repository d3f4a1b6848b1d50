#pragma once

#include <signal.h>

namespace mibo {

// The program starts with no signal blocked and SIGPIPE in its default state, whatever the
// shell does with them; kept here to be put back when the exec fails.
class SignalsForExec {
 public:
  SignalsForExec();
  ~SignalsForExec();
  SignalsForExec(const SignalsForExec&) = delete;
  SignalsForExec& operator=(const SignalsForExec&) = delete;

 private:
  sigset_t mask_{};
  struct sigaction pipe_ {};
};

}  // namespace mibo
