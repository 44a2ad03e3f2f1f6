// From starting the program to its window mapped on the screen: the tool (the real `veltrano`)
// beside a minimal Qt program that shows a window of the same size with one line of Chinese
// text (startup_reference). Each is started as a whole process, in turns, and timed from
// outside: from the exec until the X server maps a top-level window. The medians and their
// ratio are printed.
//
//   startup_benchmark [rounds]
//
// It runs its own Xvfb (no window manager, a screen of 1920 x 1080), or, with
// VELTRANO_STARTUP_DISPLAY set, the X display named there.
#include "shell/FormDesign.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A child process, ended (and waited for) when it goes.
class Child {
public:
    // The child's output goes to /dev/null unless `files` says otherwise.
    Child(const std::vector<std::string>& command, const std::vector<std::string>& environment,
          posix_spawn_file_actions_t* files = nullptr) {
        posix_spawn_file_actions_t quiet;
        if (files == nullptr) {
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        }
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        const int failed = posix_spawn(&pid_, argv[0], files != nullptr ? files : &quiet, nullptr,
                                       argv.data(), envp.data());
        if (files == nullptr)
            posix_spawn_file_actions_destroy(&quiet);
        if (failed != 0)
            throw std::runtime_error("cannot start " + command[0]);
    }
    ~Child() {
        if (pid_ != 0)
            End(SIGTERM);
    }
    // Ends it with `signal` and returns the processor time it took, user and system.
    double End(int signal) {
        kill(pid_, signal);
        int status = 0;
        rusage used{};
        wait4(pid_, &status, 0, &used);
        pid_ = 0;
        const auto ms = [](const timeval& time) {
            return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
        };
        return ms(used.ru_utime) + ms(used.ru_stime);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

private:
    pid_t pid_ = 0;
};

std::vector<std::string> Environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("QT_QPA_PLATFORM="))
            entries.push_back(text);
    }
    return entries;
}

// An Xvfb of our own; it tells its display number on a pipe once it takes clients. The pipe
// stays open while it runs: the server may write to it again.
class VirtualScreen {
public:
    VirtualScreen() {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("no pipe");
        told_ = fds[0];
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, fds[1], 3);
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0",
                                     "1920x1080x24", "-nolisten", "tcp", "-noreset"},
            Environment(), &files);
        posix_spawn_file_actions_destroy(&files);
        close(fds[1]);
        std::string number;
        char c = 0;
        pollfd ready{told_, POLLIN, 0};
        while (c != '\n') {
            if (poll(&ready, 1, 10'000) <= 0 || read(told_, &c, 1) != 1)
                throw std::runtime_error("Xvfb did not start");
            number += c;
        }
        number.pop_back();
        display_ = std::string(1, ':').append(number);
    }
    ~VirtualScreen() {
        server_.reset();
        close(told_);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    const std::string& Display() const { return display_; }

private:
    int told_ = -1;
    std::unique_ptr<Child> server_;
    std::string display_;
};

// Watches the root window for windows being mapped.
class MapWatch {
public:
    explicit MapWatch(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to the X display " + display);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // Drops what was seen so far: the last program's windows.
    void Forget() {
        // A round trip: every event the server sent before it is in.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // True once a top-level window (not a menu or a tip) has been mapped, false after 10 s.
    bool WaitForWindow() {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped =
                    (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                    !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
                std::free(event);
                if (mapped)
                    return true;
            }
            pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&ready, 1, 100);
        }
        return false;
    }

private:
    xcb_connection_t* connection_ = nullptr;
};

// One start: the time from the exec to the window mapped, and the processor time the program
// took until then (it is stopped at once), which a busy machine does not stretch.
struct Start {
    double wallMs = 0;
    double processorMs = 0;
};

Start TimeStart(MapWatch& watch, const std::vector<std::string>& command,
                const std::vector<std::string>& environment) {
    watch.Forget();
    const auto start = Clock::now();
    Child program(command, environment);
    if (!watch.WaitForWindow())
        throw std::runtime_error(command[0] + " showed no window");
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {wall, program.End(SIGKILL)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    try {
        std::unique_ptr<VirtualScreen> screen;
        std::string display;
        if (const char* chosen = std::getenv("VELTRANO_STARTUP_DISPLAY"); chosen && *chosen) {
            display = chosen;
        } else {
            screen = std::make_unique<VirtualScreen>();
            display = screen->Display();
        }
        MapWatch watch(display);
        std::vector<std::string> environment = Environment();
        environment.push_back("DISPLAY=" + display);
        environment.push_back("QT_QPA_PLATFORM=xcb");

        const auto& design = veltrano::MainWindowDesign();
        const std::vector<std::string> reference{STARTUP_REFERENCE_PATH,
                                                 std::to_string(design.outerWidth),
                                                 std::to_string(design.outerHeight)};
        const std::vector<std::string> tool{VELTRANO_PATH};
        // The first start of each fills the system's caches (fonts, libraries) for the others.
        TimeStart(watch, reference, environment);
        TimeStart(watch, tool, environment);
        std::vector<double> referenceWall, toolWall, referenceProcessor, toolProcessor;
        for (int round = 0; round < rounds; ++round) {
            const Start referenceStart = TimeStart(watch, reference, environment);
            const Start toolStart = TimeStart(watch, tool, environment);
            referenceWall.push_back(referenceStart.wallMs);
            referenceProcessor.push_back(referenceStart.processorMs);
            toolWall.push_back(toolStart.wallMs);
            toolProcessor.push_back(toolStart.processorMs);
        }
        std::printf("exec to window mapped, median of %d: reference (a window of the same size "
                    "with one line of Chinese) %.1f ms; veltrano %.1f ms; ratio %.2f\n"
                    "processor time until then: reference %.1f ms; veltrano %.1f ms; ratio %.2f\n",
                    rounds, Median(referenceWall), Median(toolWall),
                    Median(toolWall) / Median(referenceWall), Median(referenceProcessor),
                    Median(toolProcessor), Median(toolProcessor) / Median(referenceProcessor));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
