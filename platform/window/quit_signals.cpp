// Ending the program from outside: SIGTERM and SIGINT post the message loop's quit, so that the program
// leaves its loops and runs its own exit path however its windows answer WM_CLOSE. The signal handler only
// records the signal and arms a grace period; the quit is posted by the next look at the queue. When the
// program has not ended by the end of the grace period (it computes without looking at its queue, or keeps
// running after the quit), or a second signal comes, the process ends at once with the signal's status.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/window/window_impl.h"

namespace win {

namespace {

constexpr unsigned kGraceSeconds = 10;

// What the handlers share with the loop; only the handlers write `pending` and `ending`.
struct QuitSignalState {
    volatile sig_atomic_t pending = 0; // the signal not yet turned into a quit, or 0
    volatile sig_atomic_t ending = 0;  // the first signal received, or 0
    bool installed = false;
    struct sigaction old_term {
    }, old_int{}, old_alarm{};
};

QuitSignalState& qs() {
    static QuitSignalState s;
    return s;
}

[[noreturn]] void end_now(int sig) {
    static const char text[] = "the program did not end after the signal; ending it now\n";
    ssize_t n = write(STDERR_FILENO, text, sizeof text - 1);
    (void)n;
    _exit(128 + sig);
}

void on_signal(int sig) {
    QuitSignalState& s = qs();
    if (s.ending) end_now(s.ending);
    s.ending = sig;
    s.pending = sig;
    alarm(kGraceSeconds);
}

void on_alarm(int) {
    if (qs().ending) end_now(qs().ending);
}

} // namespace

bool take_quit_signal() {
    QuitSignalState& s = qs();
    int sig = s.pending;
    if (!sig) return false;
    s.pending = 0;
    std::fprintf(stderr, "%s received: ending the program\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
    PostQuitMessage(128 + sig);
    return true;
}

} // namespace win

using namespace win;

void quit_on_signals(bool on) {
    QuitSignalState& s = qs();
    if (on == s.installed) return;
    if (on) {
        struct sigaction a {};
        a.sa_handler = on_signal;
        // Each handler runs with both signals held back, so a second signal always finds the first recorded.
        sigemptyset(&a.sa_mask);
        sigaddset(&a.sa_mask, SIGTERM);
        sigaddset(&a.sa_mask, SIGINT);
        sigaction(SIGTERM, &a, &s.old_term);
        sigaction(SIGINT, &a, &s.old_int);
        a.sa_handler = on_alarm;
        sigaction(SIGALRM, &a, &s.old_alarm);
    } else if (!s.ending) {
        // Once a signal came the handlers stay: the grace period runs on through the program's exit path.
        sigaction(SIGTERM, &s.old_term, nullptr);
        sigaction(SIGINT, &s.old_int, nullptr);
        sigaction(SIGALRM, &s.old_alarm, nullptr);
    }
    s.installed = on;
}
