// The requests to stop that come from outside the program: SIGTERM (a
// desktop logout, `kill`) and SIGINT (Ctrl+C in a terminal). The handler only
// notes the signal; the game ends at its next frame, saving first. A second
// signal while the first is still unanswered ends the process at once.
#pragma once

namespace platform {

// Installs the handlers of SIGTERM and SIGINT.
void catch_stop_signals();

// The signal that asked the program to stop (SIGTERM or SIGINT); 0 while
// none has.
int stop_signal();

// The name of a stop signal ("SIGTERM", "SIGINT"; "a signal" otherwise).
const char* stop_signal_name(int signal);

// Forgets a noted signal (tests).
void forget_stop_signal();

} // namespace platform
