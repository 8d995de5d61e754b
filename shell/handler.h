// Connecting event handlers so that their failures never unwind through Qt's own code.
#pragma once

#include <concepts>
#include <exception>
#include <utility>

#include <QApplication>

#include "shell/application.h"

namespace shell {

// Wraps `handler` for QObject::connect: a failure it lets through (ExitProgram()
// included) stops at this edge and goes to the application's dispatch, which reports
// it once Qt's code around the handler has finished. Qt's code is built without
// exception support, so an exception must not cross it.
template <class Handler>
auto Guarded(Handler handler) {
  // Constrained, so that connect() passes only the signal's arguments the handler takes.
  // Debian 12's and 13's clang-format place a lambda's requires clause differently.
  // clang-format off
  return [handler = std::move(handler)](auto&&... arguments)
    requires std::invocable<const Handler&, decltype(arguments)...>
  {
    // clang-format on
    try {
      handler(std::forward<decltype(arguments)>(arguments)...);
    } catch (...) {
      auto* application = dynamic_cast<Application*>(QCoreApplication::instance());
      if (application == nullptr) throw;
      application->DeferFailure(std::current_exception());
    }
  };
}

}  // namespace shell
