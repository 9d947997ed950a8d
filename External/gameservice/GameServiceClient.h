// GameServiceClient: the game-service client's life in the process. The shell configures it from
// the command line, pumps it once per repaint (also while the player is paused: its full-screen
// views pause the player and must still see the touch that closes them) and offers it each touch and
// key before the game. The client answers scripts only through NativeSendMessage.
//
// Threads: main thread only.
#pragma once

#include "External/gameservice/GameServiceOptions.h"

// Before the engine starts.
void ConfigureGameService(const GameServiceOptions& options);
const GameServiceOptions& GetGameServiceOptions();

// The client's work of one repaint: pending requests answered, the peer session's traffic.
void PumpGameService();

// Input taken before the game: true when the client consumed it. While a view is shown it takes
// every touch and key; a touch beginning or a key going down closes it. Otherwise the peer picker
// may take a key (escape cancels it). Keys by their key codes (27 escape).
bool GameServiceTakeTouch(bool began);
bool GameServiceTakeKey(int keyCode, bool down);

// Closes the store and the peer session; the shell calls it when the player quits.
void ShutdownGameService();
