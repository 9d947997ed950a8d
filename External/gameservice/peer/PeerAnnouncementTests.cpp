/*
 * Checks the text form of announcements and hellos by writing records and reading them back, and
 * by feeding the reader texts it must refuse. Both tests go through one helper, which passes the
 * text on as bytes and checks that a reason is given exactly when the read fails. The first test
 * compares the fields of two records, with and without a match, then mixes up the kinds. The
 * second varies one good record a piece at a time.
 */
#include "External/gameservice/peer/PeerAnnouncement.h"

#include <gtest/gtest.h>

#include <string>

using namespace gameservice;

namespace
{
bool AnnouncementTestRead(const std::string& text, PeerAnnouncement& a,
                          AnnouncementKind kind = AnnouncementKind::kAnnouncement)
{
    std::string error;
    const bool read = ReadAnnouncement(reinterpret_cast<const uint8_t*>(text.data()), text.size(), kind, a, error);
    // A refusal must give its reason and a success none. The text is printed so that a failing
    // case in a list can be told from the others.
    EXPECT_EQ(read, error.empty()) << text;
    return read;
}
} // namespace

TEST(PeerAnnouncementTest, RecordsRoundTripAndKeepTheirKind)
{
    PeerAnnouncement sent;
    // The largest 32-bit number, with the ten digits that are the most the reader allows.
    sent.number = 4294967295u;
    sent.port = 41000;
    sent.sessionOpen = true;
    sent.picking = true;
    // Spaces and two-byte letters check that the reader takes the rest of the alias line whole.
    sent.alias = "Zoë Müller-Lüdenscheidt 100 m";
    PeerAnnouncement match = sent;
    match.picking = false;
    match.seekingMatch = true;
    match.playerGroup = 7;
    match.minPlayers = 2;
    match.maxPlayers = 4;
    for (const PeerAnnouncement& a : {sent, match})
    {
        PeerAnnouncement read;
        // An assertion, not an expectation: after a failed read the comparisons below would only
        // repeat the failure.
        ASSERT_TRUE(AnnouncementTestRead(WriteAnnouncement(a, AnnouncementKind::kAnnouncement), read));
        EXPECT_EQ(a.number, read.number);
        EXPECT_EQ(a.port, read.port);
        EXPECT_EQ(a.sessionOpen, read.sessionOpen);
        EXPECT_EQ(a.picking, read.picking);
        EXPECT_EQ(a.seekingMatch, read.seekingMatch);
        EXPECT_EQ(a.playerGroup, read.playerGroup);
        EXPECT_EQ(a.minPlayers, read.minPlayers);
        EXPECT_EQ(a.maxPlayers, read.maxPlayers);
        EXPECT_EQ(a.alias, read.alias);
    }
    // A hello is not an announcement, nor the other way round.
    PeerAnnouncement read;
    EXPECT_FALSE(AnnouncementTestRead(WriteAnnouncement(sent, AnnouncementKind::kHello), read));
    EXPECT_TRUE(
        AnnouncementTestRead(WriteAnnouncement(sent, AnnouncementKind::kHello), read, AnnouncementKind::kHello));
}

TEST(PeerAnnouncementTest, HostileAnnouncementsAreDroppedWhole)
{
    const std::string head = "orvik-peer 1\n";
    // Builds a record that is good except for what the arguments change. The match argument is the
    // text after "match ", so a case can also give it a malformed range.
    const auto make = [&](const std::string& number, const std::string& alias, const std::string& port = "4000",
                          const std::string& match = "-")
    { return head + "number " + number + "\nport " + port + "\nsession 1 1\nmatch " + match + "\nalias " + alias; };
    PeerAnnouncement good;
    // The unchanged form must be accepted first; otherwise the refusals below could all come from
    // a mistake in the shared text.
    ASSERT_TRUE(AnnouncementTestRead(make("17", "Ann"), good));
    EXPECT_EQ(17u, good.number);

    // Several cases lie one step past a limit: 4294967296 for the number, 65536 for the port, 65
    // bytes for the alias. The records written out in full change what the builder keeps fixed:
    // the order of fields, the session flags and the header.
    const std::string cases[] = {
        make("12a", "Ann"),
        make("-1", "Ann"),
        make("+1", "Ann"),
        make("0x10", "Ann"),
        make("007", "Ann"),
        make("0", "Ann"),
        make("4294967296", "Ann"),
        make("", "Ann"),
        make("1 2", "Ann"),
        make("17", std::string(65, 'a')),
        make("17", "tab\there"),
        make("17", "bell\a"),
        make("17", "del\x7f"),
        make("17", "next line \xC2\x85"),
        make("17", "bad \xC3"),
        make("17", "overlong \xC0\xAF"),
        make("17", "Ann\nextra line"),
        make("17", "Ann", "0"),
        make("17", "Ann", "65536"),
        make("17", "Ann", "4000", "1 1 4"),
        make("17", "Ann", "4000", "1 3 2"),
        make("17", "Ann", "4000", "x 2 2"),
        head + "port 4000\nnumber 17\nsession 1 1\nmatch -\nalias Ann",
        head + "number 17\nport 4000\nsession 2 1\nmatch -\nalias Ann",
        "orvik-peer 2\nnumber 17\nport 4000\nsession 1 1\nmatch -\nalias Ann",
        make("17", "Ann") + std::string(512, ' '),
    };
    for (const std::string& text : cases)
    {
        PeerAnnouncement a;
        EXPECT_FALSE(AnnouncementTestRead(text, a)) << text;
    }
    // 64 bytes of alias is the most, counted in bytes.
    PeerAnnouncement longest;
    // 62 letters and one two-byte letter make 63 characters but exactly 64 bytes.
    EXPECT_TRUE(AnnouncementTestRead(make("17", std::string(62, 'a') + "\xC3\xA9"), longest));
}
