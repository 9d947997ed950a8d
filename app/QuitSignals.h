// QuitSignals: SIGTERM and SIGINT ask the player to quit. The handlers only set a flag; the
// shell runs the quit sequence on the main thread between frames. A second SIGTERM or SIGINT
// while that quit is pending ends the process with the signal's default action.
//
// Threads: install on the main thread before any other thread starts; the flag may be read
// anywhere.
#pragma once

void InstallQuitSignalHandlers();
bool IsQuitSignalPending();
