// SPDX-License-Identifier: GPL-3.0-or-later
// Start and close of both programs against a minimal Qt Widgets window
// (minimal_window.cpp), each a real process on a private Xvfb server.
//
//   start: from the fork before the exec to the map of the process's first
//          top-level window;                  goal: at most 1.2 times the minimal window's
//   close: from the close request a window manager sends (WM_DELETE_WINDOW)
//          to the end of the process;          goal: at most 1.5 times the minimal window's
//
// The ratios are to the minimal window with a line of text ("minimal+text"):
// the fonts' set-up (fontconfig's) comes with the first text any window
// shows, and costs that window about as much as all the rest of its start.
// The empty window ("minimal") is shown beside it.
//
// Each program keeps its settings in a folder of its own (XDG_CONFIG_HOME),
// written by a round left out of the figures, so the rounds measure a later
// start, as a user has it. The rounds interleave the programs, in an order
// that turns each round; each figure is the median of its rounds. With
// --cpu N the programs run pinned to that core (the server is left free).
//
//   window_lifetime_bench [--rounds N] [--cpu N] [--settle MS] [--program NAME=PATH]...
//
// --program adds a build of one's own to the rounds (an earlier build beside
// this one: before and after in one run).
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
  const char* name;
  const char* path;
  const char* argument;  // or null
  std::string configHome;
  std::vector<double> startMs;
  std::vector<double> closeMs;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "window_lifetime_bench: %s\n", what.c_str());
  std::exit(1);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// A server of our own on a display it chooses itself.
struct Server {
  pid_t pid = -1;
  std::string display;
};

Server StartServer() {
  int fds[2];
  if (pipe(fds) != 0) Fail("no pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) Fail("Xvfb did not start");
  return {pid, ":" + number};
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  if (reply == nullptr) Fail(std::string("no atom ") + name);
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

int PidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

class Bench {
 public:
  Bench(const Server& server, std::optional<int> cpu, int settleMs) : cpu_(cpu), settleMs_(settleMs) {
    display_ = server.display;
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) Fail("cannot connect to " + display_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    protocols_ = Atom(connection_, "WM_PROTOCOLS");
    deleteWindow_ = Atom(connection_, "WM_DELETE_WINDOW");
    xcb_flush(connection_);
  }
  ~Bench() { xcb_disconnect(connection_); }

  // One start and close; false when the program did not behave.
  bool Round(Program& program, bool counted) {
    const Clock::time_point forked = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      if (cpu_) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(*cpu_, &set);
        sched_setaffinity(0, sizeof set, &set);
      }
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("XDG_CONFIG_HOME", program.configHome.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", program.configHome.c_str(), 1);
      execl(program.path, program.path, program.argument, static_cast<char*>(nullptr));
      _exit(127);
    }
    const int pidfd = PidFd(pid);
    const std::optional<xcb_window_t> window = WaitForMap(pidfd);
    const Clock::time_point mapped = Clock::now();
    if (!window) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      close(pidfd);
      std::fprintf(stderr, "%s: no window mapped\n", program.name);
      return false;
    }
    // The first picture and whatever the program does once it shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs_));
    Drain();
    const Clock::time_point asked = Clock::now();
    RequestClose(*window);
    pollfd wait{pidfd, POLLIN, 0};
    const bool ended = poll(&wait, 1, 20000) == 1;
    const Clock::time_point gone = Clock::now();
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(pidfd);
    Drain();
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "%s: did not end by itself with status 0\n", program.name);
      return false;
    }
    if (counted) {
      program.startMs.push_back(Ms(mapped - forked));
      program.closeMs.push_back(Ms(gone - asked));
    }
    return true;
  }

 private:
  // The first map of a top-level window that is no pop-up; nothing when
  // the process ends first or nothing maps within 20 s.
  std::optional<xcb_window_t> WaitForMap(int pidfd) {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < until) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        std::optional<xcb_window_t> mapped;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
          const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
          if (!map->override_redirect) mapped = map->window;
        }
        std::free(event);
        if (mapped) return mapped;
      }
      std::array<pollfd, 2> fds{pollfd{xcb_get_file_descriptor(connection_), POLLIN, 0}, pollfd{pidfd, POLLIN, 0}};
      poll(fds.data(), fds.size(), 100);
      if (fds[1].revents != 0) return std::nullopt;
      if (xcb_connection_has_error(connection_)) Fail("lost the server");
    }
    return std::nullopt;
  }

  void RequestClose(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols_;
    message.data.data32[0] = deleteWindow_;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
  }

  void Drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
  }

  std::string display_;
  std::optional<int> cpu_;
  int settleMs_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t protocols_ = 0;
  xcb_atom_t deleteWindow_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  std::optional<int> cpu;
  int settleMs = 500;
  // The yardstick first: the window with text, which pays for the fonts.
  std::vector<Program> programs{{"minimal+text", VELTRANE_MINIMAL_WINDOW, "--text", {}, {}, {}},
                                {"minimal", VELTRANE_MINIMAL_WINDOW, nullptr, {}, {}, {}},
                                {"optimor", VELTRANE_OPTIMOR, nullptr, {}, {}, {}},
                                {"tunivar", VELTRANE_TUNIVAR, nullptr, {}, {}, {}}};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (option == "--program") {
      char* named = argv[i + 1];
      char* equals = std::strchr(named, '=');
      if (equals == nullptr) Fail("--program NAME=PATH");
      *equals = '\0';
      programs.push_back({named, equals + 1, nullptr, {}, {}, {}});
    } else if (option == "--rounds") {
      rounds = std::max(1, value);
    } else if (option == "--cpu") {
      cpu = value;
    } else if (option == "--settle") {
      settleMs = std::max(0, value);
    } else {
      Fail("usage: window_lifetime_bench [--rounds N] [--cpu N] [--settle MS] [--program NAME=PATH]...");
    }
  }
  char folder[] = "/tmp/window-lifetime-XXXXXX";
  if (mkdtemp(folder) == nullptr) Fail("no temporary folder");
  for (Program& program : programs) {
    program.configHome = std::string(folder) + "/" + program.name;
    std::filesystem::create_directories(program.configHome);
    std::filesystem::permissions(program.configHome, std::filesystem::perms::owner_all);
  }
  const Server server = StartServer();
  int failures = 0;
  {
    Bench bench(server, cpu, settleMs);
    const std::string loadBefore = LoadAverage();
    for (Program& program : programs) failures += bench.Round(program, false) ? 0 : 1;
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t k = 0; k < programs.size(); ++k) {
        Program& program = programs[(k + static_cast<std::size_t>(round)) % programs.size()];
        failures += bench.Round(program, true) ? 0 : 1;
      }
    }
    std::printf("load average before: %s, after: %s; %d rounds%s\n", loadBefore.c_str(), LoadAverage().c_str(), rounds,
                cpu ? (", pinned to core " + std::to_string(*cpu)).c_str() : "");
  }
  kill(server.pid, SIGTERM);
  waitpid(server.pid, nullptr, 0);
  std::filesystem::remove_all(folder);
  const Program& minimal = programs[0];
  if (minimal.startMs.empty()) Fail("the minimal window never ran");
  const double minimalStart = Median(minimal.startMs);
  const double minimalClose = Median(minimal.closeMs);
  std::printf("%-12s %10s %8s %10s %8s\n", "program", "start ms", "ratio", "close ms", "ratio");
  for (const Program& program : programs) {
    if (program.startMs.empty()) continue;
    const double start = Median(program.startMs);
    const double closing = Median(program.closeMs);
    std::printf("%-12s %10.1f %8.2f %10.1f %8.2f\n", program.name, start, start / minimalStart, closing,
                closing / minimalClose);
  }
  return failures == 0 ? 0 : 1;
}
