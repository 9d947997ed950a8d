// The packet that carries a script message between two devices: a 4-byte big-endian type (0 voice
// data, 1 script message) and, for script messages, one `GameKitPacket` object in a keyed archive
// of the binary property-list format ("bplist00", `$archiver` "NSKeyedArchiver", `$version`
// 100000, `$top`, `$objects`). The reader is strict: a datagram over 64 KiB, a reference, offset
// or count out of bounds, a reference cycle, another class or object type, text that is not valid
// Unicode or holds a NUL is refused whole, with the reason. Pure functions: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gameservice
{
// The largest datagram either side sends or accepts, type included.
constexpr size_t kMaxPeerDatagram = 64 * 1024;

enum PeerPacketType : uint32_t
{
    kPeerPacketVoice = 0,
    kPeerPacketScript = 1,
};

struct GameKitPacket
{
    std::string gameObject; // the receiving game object; for a byte payload, a script class
    std::string methodName;
    std::string parameter;              // a null text travels as ""
    bool hasData = false;               // false: "dataParameter" is null (a text packet)
    std::vector<uint8_t> dataParameter; // the byte payload
};

// Archives the packet as a keyed archive. A text packet archives "dataParameter" as null; a
// packet with data archives "parameter" as null. False, with why, when a text is not valid UTF-8.
bool ArchiveGameKitPacket(const GameKitPacket& packet, std::vector<uint8_t>& archive, std::string& error);

// Reads a keyed archive holding exactly one `GameKitPacket`. False, with why, on anything else.
bool UnarchiveGameKitPacket(const uint8_t* data, size_t size, GameKitPacket& packet, std::string& error);

// A whole script-message datagram: type 1, then the archive. False, with why, when the packet
// does not archive or the datagram would pass kMaxPeerDatagram.
bool EncodeScriptDatagram(const GameKitPacket& packet, std::vector<uint8_t>& datagram, std::string& error);

enum class PeerDatagramKind
{
    kScript,  // `packet` holds the message
    kVoice,   // the payload is voice data (offset 4 on)
    kDropped, // `error` says why
};

// Reads a received datagram. The session path unarchives every type but 0; the match path drops
// types above 1.
PeerDatagramKind DecodePeerDatagram(const uint8_t* data, size_t size, bool matchPath, GameKitPacket& packet,
                                    std::string& error);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUTF8(const char* text, size_t size);
} // namespace gameservice
