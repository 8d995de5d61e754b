// Temporary files that must not outlive the process when it is ended by Ctrl-C, a
// closed terminal or a SIGTERM: they are removed on the way out, then the signal ends the
// process as it would have.
#pragma once

#include <signal.h>

#include <string>

namespace platform {

// Removes `name` should SIGINT, SIGTERM or SIGHUP end the process, until Forget(name).
// The handlers are installed at the first call, for each of those signals the process
// has not set a disposition of its own for (an ignored SIGHUP under nohup stays
// ignored). A name that no longer fits the fixed room for them is not remembered.
void RemoveOnTermination(const std::string& name);

// Stops removing `name` on those signals.
void ForgetOnTermination(const std::string& name);

// While alive, those signals wait: a step that must not be cut in half (putting a pair
// in place) runs whole, and a signal that came meanwhile acts after it.
class TerminationHeldBack {
 public:
  TerminationHeldBack();
  ~TerminationHeldBack();
  TerminationHeldBack(const TerminationHeldBack&) = delete;
  TerminationHeldBack& operator=(const TerminationHeldBack&) = delete;

 private:
  sigset_t saved_;  // the signal mask before
};

}  // namespace platform
