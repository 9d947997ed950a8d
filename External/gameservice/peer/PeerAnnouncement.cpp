// Announcement and hello records: text lines, one field each, in a fixed order. Any thread.
#include "External/gameservice/peer/PeerAnnouncement.h"

#include "External/gameservice/peer/PeerPacket.h"

#include <vector>

namespace gameservice
{
namespace
{
// The kind travels as the first line. The reader compares that line whole, so a hello is refused
// where an announcement is expected, and so is a header ending in another number.
const char* Header(AnnouncementKind kind)
{
    return kind == AnnouncementKind::kHello ? "orvik-peer-hello 1" : "orvik-peer 1";
}

// Plain decimal: digits only, no sign, no leading zero, at most `largest`.
bool ReadDecimal(const std::string& text, uint64_t largest, uint64_t& value)
{
    // Ten digits are enough for 4294967295, and the limit keeps the value below 10^10, so the
    // 64-bit sum cannot overflow before it is compared with the largest. "0" passes, "007" does
    // not.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return false;
    value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= largest;
}

// Empty parts are kept: "number " gives "number" and "", so a missing value reaches ReadDecimal as
// an empty text and is refused. A doubled space gives one part too many, which the field counts
// catch.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

bool Fail(std::string& error, const char* why)
{
    error = why;
    return false;
}
} // namespace

bool IsValidAlias(const std::string& alias)
{
    // The length is counted in bytes, not characters, so an alias of two-byte letters may hold 32
    // of them.
    if (alias.size() > kMaxAliasBytes || !IsValidUTF8(alias.data(), alias.size()))
        return false;
    // A line break in an alias would add a line to the record, which the reader refuses. In valid
    // UTF-8 the byte after C2 is at least 0x80, so the test below needs only the upper bound.
    for (size_t i = 0; i < alias.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(alias[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // U+0080 to U+009F, the second set of control characters, are C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < alias.size() && static_cast<unsigned char>(alias[i + 1]) <= 0x9F)
            return false;
    }
    return true;
}

std::string WriteAnnouncement(const PeerAnnouncement& a, AnnouncementKind kind)
{
    // The record is six lines with no line break after the last. The alias comes last and is
    // written as it stands: the caller must have checked it with IsValidAlias.
    std::string text = Header(kind);
    text += "\nnumber " + std::to_string(a.number);
    text += "\nport " + std::to_string(a.port);
    text += "\nsession " + std::string(a.sessionOpen ? "1" : "0") + " " + (a.picking ? "1" : "0");
    if (a.seekingMatch)
        text += "\nmatch " + std::to_string(a.playerGroup) + " " + std::to_string(a.minPlayers) + " " +
                std::to_string(a.maxPlayers);
    else
        text += "\nmatch -";
    text += "\nalias " + a.alias;
    return text;
}

bool ReadAnnouncement(const uint8_t* data, size_t size, AnnouncementKind kind, PeerAnnouncement& a, std::string& error)
{
    // Checked before the copy and the splitting, so an oversized datagram costs no further work.
    if (size > kMaxAnnouncementBytes)
        return Fail(error, "the announcement is over 512 bytes");
    const std::vector<std::string> lines = Split(std::string(reinterpret_cast<const char*>(data), size), '\n');
    if (lines.size() != 6 || lines[0] != Header(kind))
        return Fail(error, "not an announcement");
    const char* const names[] = {"number", "port", "session", "match", "alias"};
    std::vector<std::vector<std::string>> fields;
    // Only the four lines before the alias are split at spaces; an alias may contain spaces and is
    // taken whole from its line.
    for (size_t i = 0; i < 4; ++i)
    {
        std::vector<std::string> parts = Split(lines[i + 1], ' ');
        if (parts[0] != names[i])
            return Fail(error, "the announcement's fields are out of order");
        fields.push_back(parts);
    }
    const std::string aliasPrefix = "alias ";
    if (lines[5].compare(0, aliasPrefix.size(), aliasPrefix) != 0)
        return Fail(error, "the announcement's fields are out of order");

    uint64_t number, port, open, picking;
    // "number 1 2" splits into three parts and fails the count. Zero is refused apart, since
    // ReadDecimal accepts it.
    if (fields[0].size() != 2 || !ReadDecimal(fields[0][1], UINT32_MAX, number) || number == 0)
        return Fail(error, "the session number is not a decimal number");
    if (fields[1].size() != 2 || !ReadDecimal(fields[1][1], UINT16_MAX, port) || port == 0)
        return Fail(error, "the port is not a decimal port number");
    if (fields[2].size() != 3 || !ReadDecimal(fields[2][1], 1, open) || !ReadDecimal(fields[2][2], 1, picking))
        return Fail(error, "the session state is not two flags");
    // The fields are gathered in a local record and copied to the caller's at the very end, so a
    // refused datagram leaves the caller's record unchanged.
    PeerAnnouncement read;
    read.number = static_cast<uint32_t>(number);
    read.port = static_cast<uint16_t>(port);
    read.sessionOpen = open != 0;
    read.picking = picking != 0;
    // "match -" keeps the defaults: no match sought. "match 7 2 4" means group 7 with 2 to 4
    // players; "1 1 4" fails on the minimum and "1 3 2" on the maximum below it.
    if (!(fields[3].size() == 2 && fields[3][1] == "-"))
    {
        uint64_t group, minPlayers, maxPlayers;
        if (fields[3].size() != 4 || !ReadDecimal(fields[3][1], UINT32_MAX, group) ||
            !ReadDecimal(fields[3][2], 16, minPlayers) || !ReadDecimal(fields[3][3], 16, maxPlayers) ||
            minPlayers < 2 || maxPlayers < minPlayers)
            return Fail(error, "the match is not a group and a player range");
        read.seekingMatch = true;
        read.playerGroup = static_cast<uint32_t>(group);
        read.minPlayers = static_cast<uint32_t>(minPlayers);
        read.maxPlayers = static_cast<uint32_t>(maxPlayers);
    }
    read.alias = lines[5].substr(aliasPrefix.size());
    if (!IsValidAlias(read.alias))
        return Fail(error, "the alias is over 64 bytes, not UTF-8 or holds control characters");
    a = read;
    return true;
}
} // namespace gameservice
