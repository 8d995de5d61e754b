// The unwinding that carries the Exit command from a handler to the application's dispatch.
#pragma once

namespace shell {

// Deliberately not a std::exception: handlers that guard their steps with
// `catch (const std::exception&)` let it pass on its way out.
struct ExitRequest {};

}  // namespace shell
