// GameKitClient: the peer-session side of the game-service client, as the rest of the client sees
// it: pumped, offered keys and shut down by GameServiceClient.
//
// Threads: main thread only.
#pragma once

// The session's traffic and discovery of one repaint.
void PumpGameKit();
// A key for the peer picker, by key code (27 escape cancels it); true when taken.
bool GameKitTakeKey(int keyCode, bool down);
void ShutdownGameKit();
