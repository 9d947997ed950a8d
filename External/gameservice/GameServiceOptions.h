// GameServiceOptions: what the player's command line tells the game-service client.
//
// Threads: set on the main thread before the engine starts, read there afterwards.
#pragma once

#include <cstddef>
#include <string>

// The longest alias, in bytes of UTF-8: a peer announcing a longer one is not heard.
const size_t kMaxPlayerNameBytes = 64;

struct GameServiceOptions
{
    std::string m_PlayerName;    // --player-name: the local player's alias; "" takes the user's name
    int m_PeerPort = 0;          // --peer-port: the peer session's UDP port; 0 lets the system choose
    std::string m_PeerDiscovery; // --peer-discovery ADDRESS:PORT: where announcements go and are heard;
                                 // "" is the local broadcast on the default port
    std::string m_Peer;          // --peer HOST:PORT: the one peer to talk to, in place of discovery
};

// Splits "HOST:PORT" (the port from 1 to 65535, the host not empty; an IPv6 host in brackets). False
// for anything else.
bool ParseHostAndPort(const std::string& text, std::string& host, int& port);
