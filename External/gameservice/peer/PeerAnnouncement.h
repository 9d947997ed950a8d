// What a device tells nearby devices about itself: its session number (the peer identifier, in
// decimal), alias, peer port, whether its session is open and its picker shown, and the match it
// seeks. The same record, as the hello of a new connection, tells the other end who dialled.
// Announcements come from anyone on the network: the reader refuses a datagram whole when a number
// is not plain decimal or out of range, or the alias is over 64 bytes, not UTF-8 or holds control
// characters. Pure functions: any thread.
#pragma once

#include <cstdint>
#include <string>

namespace gameservice
{
constexpr size_t kMaxAliasBytes = 64;
constexpr size_t kMaxAnnouncementBytes = 512;

enum class AnnouncementKind
{
    kAnnouncement, // sent to the discovery address
    kHello,        // the first message of a connection, on the control channel
};

struct PeerAnnouncement
{
    uint32_t number = 0; // never 0
    uint16_t port = 0;
    bool sessionOpen = false;
    bool picking = false;
    bool seekingMatch = false;
    uint32_t playerGroup = 0;
    uint32_t minPlayers = 0;
    uint32_t maxPlayers = 0;
    std::string alias;
};

std::string WriteAnnouncement(const PeerAnnouncement& announcement, AnnouncementKind kind);
// False, with why, when the datagram is not a well-formed record of that kind.
bool ReadAnnouncement(const uint8_t* data, size_t size, AnnouncementKind kind, PeerAnnouncement& announcement,
                      std::string& error);
// Whether an alias may travel: at most 64 bytes of UTF-8 without control characters.
bool IsValidAlias(const std::string& alias);
} // namespace gameservice
