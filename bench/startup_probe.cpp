// Times a program from its start to its first window shown on the X display, and takes
// its peak memory. The program is not changed in any way: the probe watches the display's
// root window for the first window that is mapped, then lets the program settle, ends it
// and reads the peak resident size of the child from the kernel.
//
//   startup_probe RUNS SETTLE_MS -- PROGRAM [ARGS...]
//
// Prints one line per run, "ms=<start to shown> rss_kb=<peak resident>", and exits
// non-zero when the program shows no window within ten seconds. Run it on a display of
// its own (Xvfb) so that no other client's windows are taken for the program's.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for a MapNotify of a top-level window; false after timeout_ms.
bool WaitForMappedWindow(xcb_connection_t* connection, int timeout_ms, Clock::time_point start) {
    const int fd = xcb_get_file_descriptor(connection);
    while (MsSince(start) < timeout_ms) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) return true;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 5);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: startup_probe RUNS SETTLE_MS -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int settle_ms = std::atoi(argv[2]);
    char** program = argv + 4;

    // A display that has just started may refuse for a moment.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    for (int tries = 0; xcb_connection_has_error(connection) && tries < 50; ++tries) {
        xcb_disconnect(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        connection = xcb_connect(nullptr, nullptr);
    }
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: no X display (DISPLAY=%s)\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    for (int run = 0; run < runs; ++run) {
        // Events of the previous run's windows are not this run's.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execvp(program[0], program);
            std::perror("startup_probe: exec");
            _exit(127);
        }
        const bool shown = WaitForMappedWindow(connection, 10000, start);
        const double ms = MsSince(start);
        if (shown) std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
        kill(child, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!shown) {
            std::fprintf(stderr, "startup_probe: %s showed no window\n", program[0]);
            return 1;
        }
        std::printf("ms=%.2f rss_kb=%ld\n", ms, usage.ru_maxrss);
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return 0;
}
