#include "platform/terminationcleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/syscalls.h"

namespace platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// A staged pair is two files; a few pairs at once is all any caller makes.
constexpr int kRoom = 8;

// Filled by the program, read by the handler: a slot's name is written whole before its
// flag says it is in use, and the flag is cleared before the name is touched again.
struct Slot {
  std::atomic<bool> used{false};
  char name[PATH_MAX];
};
Slot slots[kRoom];

// Only async-signal-safe calls: unlink(2), then the default action again and the signal
// raised anew, so the process ends by the signal, as its parent expects.
extern "C" void RemoveAndEnd(int signal) {
  for (Slot& slot : slots) {
    if (slot.used.load()) ::unlink(slot.name);
  }
  struct sigaction original = {};
  original.sa_handler = SIG_DFL;
  sigemptyset(&original.sa_mask);
  ::sigaction(signal, &original, nullptr);
  ::raise(signal);
}

void InstallOnce() {
  static const bool installed = [] {
    for (int signal : kSignals) {
      struct sigaction current = {};
      if (Syscalls().sigaction(signal, nullptr, &current) != 0) continue;
      if (current.sa_handler != SIG_DFL) continue;
      struct sigaction handler = {};
      handler.sa_handler = RemoveAndEnd;
      sigemptyset(&handler.sa_mask);
      for (int other : kSignals) sigaddset(&handler.sa_mask, other);
      Syscalls().sigaction(signal, &handler, nullptr);
    }
    return true;
  }();
  static_cast<void>(installed);
}

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void RemoveOnTermination(const std::string& name) {
  InstallOnce();
  if (name.size() >= PATH_MAX) return;
  for (Slot& slot : slots) {
    if (slot.used.load()) continue;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.used.store(true);
    return;
  }
}

void ForgetOnTermination(const std::string& name) {
  for (Slot& slot : slots) {
    if (slot.used.load() && name == slot.name) slot.used.store(false);
  }
}

TerminationHeldBack::TerminationHeldBack() : saved_{} {
  const sigset_t held = TerminationSignals();
  sigprocmask(SIG_BLOCK, &held, &saved_);
}

TerminationHeldBack::~TerminationHeldBack() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace platform
