// GameKitClient: the peer-session side of the game-service client, as the rest of the client sees
// it: pumped, offered keys and shut down by GameServiceClient. The session and the matches share
// one peer network, made on first use from the player's options.
//
// Threads: main thread only.
#pragma once

#include <string>

namespace gameservice
{
class PeerNetwork;
}

// The session's traffic and discovery of one repaint: byte payloads for static script methods are
// delivered here.
void PumpGameKit();
// A key for the peer picker, by key code (27 escape cancels it); true when taken.
bool GameKitTakeKey(int keyCode, bool down);
void ShutdownGameKit();

// The peer network of the session and the matches.
gameservice::PeerNetwork& GetPeerNetwork();
// Closes the matchmaker view once its match has formed.
void CloseFoundMatchmaker();
