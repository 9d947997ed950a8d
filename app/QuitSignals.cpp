// QuitSignals: flag-only signal handlers.
#include "app/QuitSignals.h"

#include <csignal>

namespace
{
volatile sig_atomic_t s_QuitRequested = 0;

extern "C" void OnQuitSignal(int)
{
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
