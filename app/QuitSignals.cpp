// QuitSignals: flag-only signal handlers; a second signal ends the process.
#include "app/QuitSignals.h"

#include <csignal>

namespace
{
volatile sig_atomic_t s_QuitRequested = 0;

extern "C" void OnQuitSignal(int signalNumber)
{
    if (s_QuitRequested != 0)
    {
        // A quit is already pending, so the main thread is stuck (a frame that does not end, a
        // start-up that hangs): the signal's default action ends the process. Both calls are
        // async-signal-safe.
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return;
    }
    s_QuitRequested = 1;
}
} // namespace

void InstallQuitSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Sleeps resume after the handler; the flag is read between frames.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool IsQuitSignalPending()
{
    return s_QuitRequested != 0;
}
