// Starts one program on the X display named by DISPLAY and waits, from outside the program,
// for its first top-level window to be mapped; prints the time from exec to the map and the
// program's peak memory then, and ends the program.
//
// Usage: map_waiter PROGRAM [ARGUMENTS...]
// Prints "MILLISECONDS KIB" on success; exits 1 with a message when the program ends or
// takes longer than ten seconds without mapping a window.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);

struct FreeEvent {
  void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

// Without a window manager a top-level window is a child of the root, so the root's
// substructure events announce every top-level window of every client.
bool WatchTopLevelWindows(xcb_connection_t* connection) {
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_void_cookie_t cookie =
      xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_generic_error_t* error = xcb_request_check(connection, cookie);
  const bool refused = error != nullptr;
  std::free(error);
  return !refused;
}

// Menus and tool tips are override-redirect windows; the main window is not.
bool IsMainWindowMap(const xcb_generic_event_t& event) {
  if ((event.response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
  const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
  return map.override_redirect == 0;
}

pid_t StartProgram(char** argv) {
  const pid_t child = fork();
  if (child != 0) return child;
  // The program's own chatter is not the measurement's business.
  const int nowhere = open("/dev/null", O_WRONLY);
  if (nowhere >= 0) {
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
  }
  execv(argv[0], argv);
  _exit(127);
}

bool HasEnded(pid_t child) {
  siginfo_t info{};
  // WNOWAIT leaves the ended child for EndProgram to collect, so its id can't be reused.
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

// Waits for the map, watching the child too: a program that dies must not leave us waiting.
std::optional<Clock::time_point> AwaitMap(xcb_connection_t* connection, pid_t child,
                                          Clock::time_point started) {
  pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
  while (Clock::now() - started < kPatience) {
    while (Event event{xcb_poll_for_event(connection)}) {
      if (IsMainWindowMap(*event)) return Clock::now();
    }
    if (xcb_connection_has_error(connection) != 0 || HasEnded(child)) return std::nullopt;
    poll(&watched, 1, 20);
  }
  return std::nullopt;
}

// The largest resident size the process has had, in KiB; 0 when it can't be read.
long PeakMemoryKib(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

void EndProgram(pid_t child) {
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: map_waiter PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0 || !WatchTopLevelWindows(connection)) {
    std::fprintf(stderr, "map_waiter: cannot watch the display \"%s\"\n",
                 std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
    return 1;
  }
  const Clock::time_point started = Clock::now();
  const pid_t child = StartProgram(argv + 1);
  if (child < 0) {
    std::perror("map_waiter: fork");
    return 1;
  }
  const std::optional<Clock::time_point> mapped = AwaitMap(connection, child, started);
  const long peakKib = mapped ? PeakMemoryKib(child) : 0;
  EndProgram(child);
  xcb_disconnect(connection);
  if (!mapped) {
    std::fprintf(stderr, "map_waiter: %s mapped no window\n", argv[1]);
    return 1;
  }
  std::printf("%.2f %ld\n", std::chrono::duration<double, std::milli>(*mapped - started).count(),
              peakKib);
  return 0;
}
