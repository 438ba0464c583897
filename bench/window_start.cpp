// How soon the program's window is up: starts the program several times on
// $DISPLAY and takes the time from the start of the process to the moment
// its window is mapped, which this client sees as a MapNotify on the root
// window; prints the best and the median beside the goal.
// usage: window_start ROWSTACK-EXECUTABLE [RUNS]

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalSeconds = 0.4;

// Waits for the first window mapped on the root; false after `limit`.
bool wait_for_map(Display* display, Clock::time_point limit) {
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
    if (left <= 0) return false;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left));
  }
}

// Drops what the last run left in the queue (its unmap and destroy).
void drain(Display* display) {
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_start ROWSTACK-EXECUTABLE [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_start: cannot open the display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    drain(display);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* child_argv[] = {argv[1], nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[1], &actions, nullptr, child_argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      std::fprintf(stderr, "window_start: cannot start %s\n", argv[1]);
      return 1;
    }
    const bool mapped = wait_for_map(display, start + std::chrono::seconds(20));
    const auto end = Clock::now();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!mapped) {
      std::fprintf(stderr, "window_start: no window within 20 s\n");
      return 1;
    }
    seconds.push_back(std::chrono::duration<double>(end - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  XCloseDisplay(display);

  std::sort(seconds.begin(), seconds.end());
  std::printf(
      "window_start: window up %.3f s after the start (best of %d runs; median %.3f s, worst %.3f s); goal "
      "under %.1f s\n",
      seconds.front(), runs, seconds[seconds.size() / 2], seconds.back(), kGoalSeconds);
  return 0;
}
