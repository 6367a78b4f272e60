#include "platform/stop_signals.h"

#include <csignal>
#include <signal.h>

namespace platform {

namespace {

volatile std::sig_atomic_t noted_stop_signal = 0;

void on_stop_signal(int signal)
{
    if (noted_stop_signal != 0) {
        // Asked twice: the game did not get to its frame, so end as the
        // signal would have without a handler.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    noted_stop_signal = signal;
}

} // namespace

void catch_stop_signals()
{
    struct sigaction action{};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int stop_signal()
{
    return noted_stop_signal;
}

const char* stop_signal_name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "a signal";
    }
}

void forget_stop_signal()
{
    noted_stop_signal = 0;
}

} // namespace platform
