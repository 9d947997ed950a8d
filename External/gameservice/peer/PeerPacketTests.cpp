/*
 * Tests the packet archive from both ends: packets the code writes must read back with the same
 * meaning, and property lists laid out by hand must be refused when one detail is wrong.
 * PacketTestObjects supplies the objects of a good archive, PacketTestPlist turns them into bytes
 * with an offset table and trailer, and PacketTestRead hands the result to the reader. The hostile
 * cases replace one object before layout, or change one byte or cut the data after it. The last
 * test covers the four-byte type and the size limit around the archive.
 */
#include "External/gameservice/peer/PeerPacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gameservice;

namespace
{
typedef std::vector<uint8_t> Bytes;

// Encodes an ASCII string object, one byte per character. Lengths up to 14 fit in the marker's low
// four bits, so "hello" starts with 0x55.
Bytes PacketTestString(const std::string& text)
{
    Bytes bytes;
    if (text.size() < 15)
    {
        bytes.push_back(static_cast<uint8_t>(0x50 | text.size()));
    }
    else
    {
        // A low nibble of 15 means the length follows as an integer object, here a one-byte one
        // (0x10). "NSKeyedArchiver" has 15 characters and so begins 5F 10 0F; this form holds
        // lengths up to 255.
        bytes = {0x5F, 0x10, static_cast<uint8_t>(text.size())};
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// A property list of the given objects (one-byte references and offsets, object 0 on top), as a
// hostile sender would lay it out by hand.
Bytes PacketTestPlist(const std::vector<Bytes>& objects, uint8_t refSize = 1)
{
    // The objects are copied as given, so refSize changes only the trailer's claim, not the width
    // of the references inside them.
    Bytes out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<size_t> offsets;
    for (const Bytes& object : objects)
    {
        // Offsets count from the start of the list, header included, so object 0 sits at 8.
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    const size_t table = out.size();
    // Every object starts before the table, so a width that holds the table's position holds all
    // the offsets. The valid fixture's table starts at 228, which gives one-byte entries.
    const uint8_t offsetSize = table < 0x100 ? 1 : 2;
    for (size_t offset : offsets)
    {
        if (offsetSize == 2)
            out.push_back(static_cast<uint8_t>(offset >> 8));
        out.push_back(static_cast<uint8_t>(offset));
    }
    // The trailer is 32 bytes: six zeros, the two widths, then the object count, top object and
    // table position as eight-byte big-endian numbers.
    out.insert(out.end(), 6, 0);
    out.push_back(offsetSize);
    out.push_back(refSize);
    const uint64_t trailer[] = {objects.size(), 0, table};
    for (uint64_t value : trailer)
        for (int i = 7; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

// The objects of a valid archive of {"Receiver", "OnMessage", "hello"}; the numbers are the
// object indices the references name.
std::vector<Bytes> PacketTestObjects()
{
    // Dictionaries list all key references before the value references, so D4 1 3 5 7 2 4 6 8
    // pairs key 1 with value 2. References are indices into this list, while a UID is a position
    // in the $objects array (object 8): UID 0 is object 11 and UID 5 is object 16. The tests
    // replace objects by index, so inserting one here means renumbering both.
    return {
        {0xD4, 1, 3, 5, 7, 2, 4, 6, 8},         // 0: {$archiver, $version, $top, $objects}
        PacketTestString("$archiver"),          // 1
        PacketTestString("NSKeyedArchiver"),    // 2
        PacketTestString("$version"),           // 3
        {0x12, 0x00, 0x01, 0x86, 0xA0},         // 4: 100000
        PacketTestString("$top"),               // 5
        {0xD1, 9, 10},                          // 6: {root: UID 1}
        PacketTestString("$objects"),           // 7
        {0xA6, 11, 12, 13, 14, 15, 16},         // 8: $objects
        PacketTestString("root"),               // 9
        {0x80, 1},                              // 10: UID 1
        PacketTestString("$null"),              // 11: UID 0
        {0xD4, 17, 19, 21, 23, 18, 20, 22, 24}, // 12: the packet, UID 1
        PacketTestString("Receiver"),           // 13: UID 2
        PacketTestString("OnMessage"),          // 14: UID 3
        PacketTestString("hello"),              // 15: UID 4
        {0xD2, 25, 27, 26, 28},                 // 16: the class, UID 5
        PacketTestString("$class"),             // 17
        {0x80, 5},                              // 18
        PacketTestString("gameObject"),         // 19
        {0x80, 2},                              // 20
        PacketTestString("methodName"),         // 21
        {0x80, 3},                              // 22
        PacketTestString("parameter"),          // 23
        {0x80, 4},                              // 24
        PacketTestString("$classname"),         // 25
        PacketTestString("GameKitPacket"),      // 26
        PacketTestString("$classes"),           // 27
        {0xA2, 26, 29},                         // 28
        PacketTestString("NSObject"),           // 29
    };
}

bool PacketTestRead(const Bytes& archive, GameKitPacket& packet, std::string& error)
{
    return UnarchiveGameKitPacket(archive.data(), archive.size(), packet, error);
}
} // namespace

// Sends five packets through the writer and back: plain text, text outside ASCII, empty texts, a
// large byte payload and an empty one.
TEST(PeerPacketTest, ArchivesRoundTripTextsBytesAndNulls)
{
    GameKitPacket text;
    text.gameObject = "NetworkPeer";
    text.methodName = "OnPeerMessage";
    text.parameter = "3|Jump|0.5";
    GameKitPacket unicode;
    unicode.gameObject = "Läufer";
    // At 34 characters the name is too long for a length in the marker, so it exercises the
    // extended length form.
    unicode.methodName = "Zieleinlauf mit einem langen Namen";
    // The first character is U+1F3C3, which needs a surrogate pair in UTF-16 (D83C DFC3); U+20AC
    // after it needs only one unit.
    unicode.parameter = "\xF0\x9F\x8F\x83 \xE2\x82\xAC 100 m";
    GameKitPacket empty;
    GameKitPacket bytes;
    bytes.gameObject = "RawReceiver";
    bytes.methodName = "OnBytes";
    bytes.hasData = true;
    // A length of 40000 does not fit in one byte, so the byte count needs a wider integer.
    for (int i = 0; i < 40000; ++i)
        bytes.dataParameter.push_back(static_cast<uint8_t>(i * 7));
    // Has data of zero length, which must stay distinct from null: hasData arrives true with an
    // empty vector.
    GameKitPacket noBytes = bytes;
    noBytes.dataParameter.clear();

    for (const GameKitPacket& sent : {text, unicode, empty, bytes, noBytes})
    {
        Bytes archive;
        std::string error;
        ASSERT_TRUE(ArchiveGameKitPacket(sent, archive, error)) << error;
        GameKitPacket received;
        // Filled beforehand so that a reader which leaves the field alone for an empty or null
        // text fails the comparison below.
        received.parameter = "stale";
        ASSERT_TRUE(PacketTestRead(archive, received, error)) << sent.methodName << ": " << error;
        EXPECT_EQ(sent.gameObject, received.gameObject);
        EXPECT_EQ(sent.methodName, received.methodName);
        // A byte packet archives its parameter as null, which arrives as the empty text.
        EXPECT_EQ(sent.hasData ? std::string() : sent.parameter, received.parameter);
        EXPECT_EQ(sent.hasData, received.hasData);
        EXPECT_EQ(sent.dataParameter, received.dataParameter);
    }
}

TEST(PeerPacketTest, TheArchiveIsAKeyedArchiveOfTheClass)
{
    GameKitPacket packet;
    packet.gameObject = "Receiver";
    Bytes archive;
    std::string error;
    ASSERT_TRUE(ArchiveGameKitPacket(packet, archive, error));
    // Built from the iterator range, because the archive holds zero bytes that would end a C
    // string early.
    const std::string text(archive.begin(), archive.end());
    EXPECT_EQ(0u, text.find("bplist00"));
    // "dataParameter" must appear although this packet has no data, since a text packet still
    // archives the key with a null value.
    for (const char* word : {"$archiver", "NSKeyedArchiver", "$version", "$top", "root", "$objects", "$null",
                             "$classname", "GameKitPacket", "$classes", "NSObject", "dataParameter"})
        EXPECT_NE(std::string::npos, text.find(word)) << word;

    // The hand-laid fixture reads too, so the hostile cases below differ from a good one only
    // where they say.
    GameKitPacket fixture;
    ASSERT_TRUE(PacketTestRead(PacketTestPlist(PacketTestObjects()), fixture, error)) << error;
    EXPECT_EQ("Receiver", fixture.gameObject);
    EXPECT_EQ("OnMessage", fixture.methodName);
    EXPECT_EQ("hello", fixture.parameter);
    // The fixture has no "dataParameter" key at all, so this also shows that a missing payload
    // reads as null.
    EXPECT_FALSE(fixture.hasData);
}

TEST(PeerPacketTest, TheWriterRefusesTextThatIsNotUTF8)
{
    // In order: an overlong slash, the surrogate U+D800, U+110000 just past the last code point, a
    // three-byte sequence cut after two bytes, and a lone continuation byte.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "abc\xE2\x82", "\x80"})
    {
        GameKitPacket packet;
        packet.parameter = bad;
        Bytes archive;
        std::string error;
        EXPECT_FALSE(ArchiveGameKitPacket(packet, archive, error)) << bad;
        EXPECT_FALSE(IsValidUTF8(bad, std::char_traits<char>::length(bad)));
    }
}

// Each case swaps one object of the good archive. PacketTestPlist then recomputes the offsets, so
// a replacement of another length does not damage the table and the refusal comes from the object
// itself.
TEST(PeerPacketTest, HostileArchivesAreRefusedWhole)
{
    struct Case
    {
        const char* name;
        // Index into PacketTestObjects. The bounds cases rely on its sizes: $objects has six
        // entries, so UID 6 is the first bad one, and the list has thirty, so reference 30 is.
        size_t object;
        Bytes replacement;
    } cases[] = {
        {"another class", 26, PacketTestString("NSDictionary")},
        {"another archiver", 2, PacketTestString("NSArchiver")},
        {"another version", 4, {0x12, 0x00, 0x01, 0x86, 0xA1}},
        {"a key the packet lacks", 23, PacketTestString("parameters")},
        {"a key twice", 21, PacketTestString("gameObject")},
        {"a text field holding an integer", 15, {0x10, 0x05}},
        {"a text field holding a dictionary", 24, {0x80, 5}},
        {"a real", 15, {0x23, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a UID out of bounds", 20, {0x80, 6}},
        {"a root UID of null", 10, {0x80, 0}},
        {"a reference out of bounds", 8, {0xA6, 11, 12, 13, 14, 15, 30}},
        {"a count out of bounds", 8, {0xAF, 0x11, 0x7F, 0xFF, 11}},
        {"a text length out of bounds", 15, {0x5F, 0x11, 0x7F, 0xFF}},
        {"a byte count out of bounds", 15, {0x4F, 0x13, 0, 0, 0, 0, 0, 0x10, 0, 0}},
        {"an array holding itself", 28, {0xA2, 26, 28}},
        {"a cycle through two dictionaries", 6, {0xD1, 9, 0}},
        {"a byte above 127 in an ASCII text", 15, {0x52, 'h', 0xE9}},
        {"an unpaired surrogate", 15, {0x62, 0xD8, 0x3D, 0x00, 0x41}},
        {"a NUL in a text", 13, {0x53, 'a', 0, 'b'}},
        {"a first object other than $null", 11, PacketTestString("$nul")},
        {"a first class other than the packet's", 28, {0xA2, 29, 26}},
    };
    for (const Case& c : cases)
    {
        // Copied afresh for each case, so replacements do not add up.
        std::vector<Bytes> objects = PacketTestObjects();
        objects[c.object] = c.replacement;
        GameKitPacket packet;
        std::string error;
        EXPECT_FALSE(PacketTestRead(PacketTestPlist(objects), packet, error)) << c.name;
        // The string starts empty in each round, so text in it shows that this refusal gave its
        // reason.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// Damages the layout around intact objects by overwriting single bytes, then tries shortened
// copies.
TEST(PeerPacketTest, HostileTablesAndTrailersAreRefused)
{
    const Bytes good = PacketTestPlist(PacketTestObjects());
    // The trailer is the last 32 bytes. Offsets 15, 23 and 31 in it are the low bytes of the
    // object count, top object and table position.
    const size_t trailer = good.size() - 32;
    // Reading just the low byte is enough while the table starts below 256. That also keeps
    // entries one byte wide, so table + 3 is the entry of object 3.
    const size_t table = good[good.size() - 1];
    struct Case
    {
        const char* name;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"another header", 7, '1'},
        {"an offset size of 3", trailer + 6, 3},
        {"a reference size of 0", trailer + 7, 0},
        {"no objects", trailer + 15, 0},
        {"more objects than the table holds", trailer + 15, 200},
        {"a top object out of bounds", trailer + 23, 30},
        {"an offset table past the trailer", trailer + 31, 0xFF},
        {"an offset into the offset table", table + 3, static_cast<uint8_t>(table)},
        {"an offset into the header", table + 3, 2},
    };
    for (const Case& c : cases)
    {
        Bytes bad = good;
        bad[c.at] = c.value;
        GameKitPacket packet;
        std::string error;
        EXPECT_FALSE(PacketTestRead(bad, packet, error)) << c.name;
    }
    GameKitPacket packet;
    std::string error;
    // The sizes run from 0 up to 287 of 290 bytes, so the whole list is not among them.
    for (size_t size = 0; size < good.size(); size += 7)
        EXPECT_FALSE(UnarchiveGameKitPacket(good.data(), size, packet, error)) << "cut at " << size;
}

TEST(PeerPacketTest, DatagramsAreTypedAndBounded)
{
    GameKitPacket sent;
    sent.gameObject = "Receiver";
    sent.methodName = "OnMessage";
    sent.parameter = "hello";
    Bytes datagram;
    std::string error;
    ASSERT_TRUE(EncodeScriptDatagram(sent, datagram, error));
    // The type is big-endian, so its value 1 is in the fourth byte.
    ASSERT_EQ((Bytes{0, 0, 0, 1}), Bytes(datagram.begin(), datagram.begin() + 4));

    GameKitPacket received;
    EXPECT_EQ(PeerDatagramKind::kScript, DecodePeerDatagram(datagram.data(), datagram.size(), false, received, error));
    EXPECT_EQ("hello", received.parameter);

    // Type 2: a script message on the session path, dropped on the match path.
    Bytes typeTwo = datagram;
    // Changes the low byte of the type and leaves the archive intact, so only the type can decide
    // the outcome.
    typeTwo[3] = 2;
    EXPECT_EQ(PeerDatagramKind::kScript, DecodePeerDatagram(typeTwo.data(), typeTwo.size(), false, received, error));
    EXPECT_EQ(PeerDatagramKind::kDropped, DecodePeerDatagram(typeTwo.data(), typeTwo.size(), true, received, error));

    const Bytes voice = {0, 0, 0, 0, 9, 9};
    EXPECT_EQ(PeerDatagramKind::kVoice, DecodePeerDatagram(voice.data(), voice.size(), true, received, error));
    // Exactly the type: an empty archive. Shorter: no type.
    EXPECT_EQ(PeerDatagramKind::kDropped, DecodePeerDatagram(datagram.data(), 4, false, received, error));
    EXPECT_EQ(PeerDatagramKind::kDropped, DecodePeerDatagram(datagram.data(), 3, false, received, error));

    // Over 64 KiB: refused by the sender, dropped by the receiver.
    GameKitPacket big = sent;
    // The parameter alone fills the limit, so the type and the rest of the archive must push the
    // datagram over it.
    big.parameter.assign(kMaxPeerDatagram, 'x');
    EXPECT_FALSE(EncodeScriptDatagram(big, datagram, error));
    Bytes huge(kMaxPeerDatagram + 1, 0);
    // Marks it as a script message, not voice. Zeros are no archive either, so the check on the
    // error text proves that the size was the reason.
    huge[3] = 1;
    EXPECT_EQ(PeerDatagramKind::kDropped, DecodePeerDatagram(huge.data(), huge.size(), false, received, error));
    EXPECT_NE(std::string::npos, error.find("64 KiB"));
}
