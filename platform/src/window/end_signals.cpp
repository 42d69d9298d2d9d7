// SIGTERM and SIGINT end the program as a user ending the session would: the
// next thread that waits in the window system sends WM_QUERYENDSESSION and
// WM_ENDSESSION to every top-level window and ends the process. A program
// that does not get there in time (busy, or no thread waits) ends when the
// bound runs out; a second signal ends it at once.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "qvplat/ui_journal.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

constexpr unsigned kEndBoundSeconds = 3;

std::atomic<int> g_end_signal{0};

// The process's exit status for an ending signal, as a shell reports it.
int status_of(int signal_number) { return 128 + signal_number; }

void on_bound(int) { ::_exit(status_of(g_end_signal.load(std::memory_order_relaxed))); }

void on_end_signal(int signal_number) {
    int none = 0;
    if (!g_end_signal.compare_exchange_strong(none, signal_number, std::memory_order_relaxed))
        ::_exit(status_of(none));
    struct sigaction bound {};
    bound.sa_handler = on_bound;
    ::sigaction(SIGALRM, &bound, nullptr);
    ::alarm(kEndBoundSeconds);
}

// Installs the handler in place of whatever was there (the default, an
// ignore inherited from the parent, or the COBOL run time's handler, which
// ends the process without a word to the windows).
void install(int signal_number) {
    struct sigaction ending {};
    ending.sa_handler = on_end_signal;
    ::sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESTART;
    ::sigaction(signal_number, &ending, nullptr);
}

}  // namespace

void install_end_signals() {
    install(SIGTERM);
    install(SIGINT);
}

void end_session() {
    for (HWND t : std::vector<HWND>(sys().top_level)) {
        if (!peek_window(t)) continue;
        const LRESULT ok = send(t, WM_QUERYENDSESSION, 0, 0);
        send(t, WM_ENDSESSION, ok ? 1 : 0, 0);
    }
}

void end_program_if_asked() {
    const int signal_number = g_end_signal.load(std::memory_order_relaxed);
    if (signal_number == 0) return;
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) return;
    journal_ui("endsignal", {std::to_string(signal_number)});
    end_session();
    std::exit(status_of(signal_number));
}

}  // namespace qvplat::wnd
