/*
 * Checks that a packer writing a bit stream and another reading it back agree on the values, the
 * exact bits and the records that become the next delta reference. A test runs Serialize calls
 * over a RakNet::BitStream and then compares bit counts, bytes, records or the ok flag. A reader
 * has to repeat the writer's calls in the same order, so the fixtures that round-trip many values
 * keep that order in one Pack function. PackerDeltaLink chains updates by turning each new record
 * into the next reference. Other tests feed cut streams, bad lengths and damaged references, and
 * pin down what a failure leaves behind.
 */
#include "Runtime/Network/BitstreamPacker.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/StringCompressor.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkViewID.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The byte count is the bit count rounded up, so 35 used bits give 5 bytes and the expected arrays
// include the zero padding of the last byte.
std::vector<uint8_t> PackerStreamBytes(const RakNet::BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// Fills the fields directly, without a range check, so a test can also build IDs that no wire form
// can hold. Type 1 is a scene ID and type 0 an allocated one; only scene IDs carry the prefix on
// the wire.
NetworkViewID PackerViewID(uint32_t id, uint32_t type, int32_t prefix = 0)
{
    NetworkViewID v;
    v.m_ID = id;
    v.m_Type = type;
    v.m_LevelPrefix = prefix;
    return v;
}

// One value of every kind the packer handles; Pack visits them in one order for both directions.
struct PackerAllValues
{
    bool flagTrue = true;
    bool flagFalse = false;
    char byte = static_cast<char>(0xC3);
    int16_t shortMin = std::numeric_limits<int16_t>::min();
    int16_t shortValue = 0x1234;
    int32_t intMin = std::numeric_limits<int32_t>::min();
    int32_t intValue = -123456789;
    float floatValue = -1.5e-7f;
    float floatInf = std::numeric_limits<float>::infinity();
    Vector3f vector = {1.0f, -2.5f, 1e30f};
    Quaternionf rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    // These four IDs sit at the upper limit of each wire form. A short form is 16 bits: 2 header
    // bits, then a 4-bit prefix and a 10-bit ID (15 and 1023), or a 14-bit ID (16383). A long form
    // is 32 bits: 3 header bits, then a 15-bit prefix and a 14-bit ID (32767 and 16383), or a
    // 29-bit ID.
    NetworkViewID shortScene = PackerViewID(1023, 1, 15);
    NetworkViewID longScene = PackerViewID(16383, 1, 32767);
    NetworkViewID shortAllocated = PackerViewID(16383, 0);
    NetworkViewID longAllocated = PackerViewID((1u << 29) - 1, 0);
    std::string emptyText;
    std::string text = "Pole vault: 5.80 m, attempt 2/3";
    // The explicit length is needed because the first byte is zero: built from the pointer alone,
    // the string would come out empty.
    std::string binaryText = std::string("\x00\xff\x7f\x80 \xc3\xa9", 7);
    // Exactly the maximum length, so it must arrive whole; one character more would be cut.
    std::string longestText = std::string(4096, 'z');
    char buffer[5] = {1, 2, 3, 4, 5};

    // The stream carries no type tags, so this order is the format. The fields are passed by
    // reference: a writing packer takes their values and a reading one overwrites them.
    void Pack(BitstreamPacker& p)
    {
        p.Serialize(flagTrue);
        p.Serialize(flagFalse);
        p.Serialize(byte);
        p.Serialize(shortMin);
        p.Serialize(shortValue);
        p.Serialize(intMin);
        p.Serialize(intValue);
        p.Serialize(floatValue, 1e-9f); // below the tolerance of any coarser delta
        p.Serialize(floatInf, 0.001f);
        // A tolerance only decides whether a component is sent. One that goes out carries its full
        // 32 bits, which is why the comparison after the round trip can be exact.
        p.Serialize(vector, 0.01f);
        p.Serialize(rotation, 0.01f);
        p.Serialize(shortScene);
        p.Serialize(longScene);
        p.Serialize(shortAllocated);
        p.Serialize(longAllocated);
        p.Serialize(emptyText);
        p.Serialize(text);
        p.Serialize(binaryText);
        p.Serialize(longestText);
        p.Serialize(buffer, 5);
    }

    // A fresh PackerAllValues already equals the sent one, so without this step a reader that did
    // nothing would pass. The texts become "x" rather than empty, because otherwise an emptyText
    // that was never written would go unnoticed.
    void Clear()
    {
        *this = PackerAllValues();
        flagTrue = flagFalse = false;
        byte = 0;
        shortMin = shortValue = 0;
        intMin = intValue = 0;
        floatValue = floatInf = 0;
        vector = {0, 0, 0};
        rotation = {0, 0, 0, 0};
        shortScene = longScene = shortAllocated = longAllocated = NetworkViewID();
        emptyText = text = binaryText = longestText = "x";
        std::memset(buffer, 0, sizeof(buffer));
    }

    void ExpectEqual(const PackerAllValues& o) const
    {
        const PackerAllValues& e = o;
        EXPECT_EQ(flagTrue, e.flagTrue);
        EXPECT_EQ(flagFalse, e.flagFalse);
        EXPECT_EQ(byte, e.byte);
        EXPECT_EQ(shortMin, e.shortMin);
        EXPECT_EQ(shortValue, e.shortValue);
        EXPECT_EQ(intMin, e.intMin);
        EXPECT_EQ(intValue, e.intValue);
        EXPECT_EQ(floatValue, e.floatValue);
        EXPECT_EQ(floatInf, e.floatInf);
        // Comparing raw bytes makes a single differing bit fail, where a float comparison would
        // let -0 pass for 0.
        EXPECT_EQ(std::memcmp(&vector, &e.vector, sizeof(vector)), 0);
        EXPECT_EQ(std::memcmp(&rotation, &e.rotation, sizeof(rotation)), 0);
        EXPECT_EQ(shortScene, e.shortScene);
        EXPECT_EQ(longScene, e.longScene);
        EXPECT_EQ(shortAllocated, e.shortAllocated);
        EXPECT_EQ(longAllocated, e.longAllocated);
        EXPECT_EQ(emptyText, e.emptyText);
        EXPECT_EQ(text, e.text);
        EXPECT_EQ(binaryText, e.binaryText);
        EXPECT_EQ(longestText, e.longestText);
        EXPECT_EQ(std::memcmp(buffer, e.buffer, sizeof(buffer)), 0);
    }
};

TEST(BitstreamPacker, EveryKindRoundTripsInPlainAndDeltaMode)
{
    for (const bool delta : {false, true})
    {
        SCOPED_TRACE(delta ? "delta" : "plain");
        PackerAllValues sent;
        RakNet::BitStream stream;
        std::vector<uint8_t> sentRecord;
        BitstreamPacker writer(stream, delta ? &sentRecord : nullptr, nullptr, 0, false);
        sent.Pack(writer);
        EXPECT_TRUE(writer.HasChanged());

        PackerAllValues received;
        received.Clear();
        std::vector<uint8_t> receivedRecord;
        BitstreamPacker reader(stream, delta ? &receivedRecord : nullptr, nullptr, 0, true);
        received.Pack(reader);
        EXPECT_TRUE(reader.IsOk());
        // Leftover bits would mean that reader and writer disagree on the size of some value, even
        // if the values themselves happen to match.
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
        received.ExpectEqual(sent);
        // In plain mode neither record is handed to a packer, so both stay empty and the reported
        // size must be 0.
        EXPECT_EQ(receivedRecord, sentRecord);
        EXPECT_EQ(writer.GetNewRecordSize(), static_cast<int32_t>(sentRecord.size()));
    }
}

TEST(BitstreamPacker, PlainWireLayoutsAreBitExact)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*pack)(BitstreamPacker&);
        uint32_t bits;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"16-bit big-endian",
         [](BitstreamPacker& p)
         {
             int16_t v = 0x1234;
             p.Serialize(v);
         },
         16,
         {0x12, 0x34}},
        {"32-bit big-endian",
         [](BitstreamPacker& p)
         {
             int32_t v = 0x01020304;
             p.Serialize(v);
         },
         32,
         {1, 2, 3, 4}},
        {"float bit pattern",
         [](BitstreamPacker& p)
         {
             float v = 1.0f;
             p.Serialize(v, 0.1f);
         },
         32,
         {0x3F, 0x80, 0, 0}},
        {"bool then 8 bits unaligned",
         [](BitstreamPacker& p)
         {
             // The char is not aligned to a byte: 1 followed by 0100 0001 gives 1010 0000 and then
             // a lone 1, padded to 0x80.
             bool b = true;
             char c = 0x41;
             p.Serialize(b);
             p.Serialize(c);
         },
         9,
         {0xA0, 0x80}},
        // 0, 1, then ID 5 as 14 bits: low byte whole, then the low 6 bits of the high byte.
        {"short allocated ID",
         [](BitstreamPacker& p)
         {
             NetworkViewID v = PackerViewID(5, 0);
             p.Serialize(v);
         },
         16,
         {0x41, 0x40}},
        // 0, 0, prefix 15 in 4 bits, ID 1023 as 8 + 2 bits.
        {"short scene ID",
         [](BitstreamPacker& p)
         {
             NetworkViewID v = PackerViewID(1023, 1, 15);
             p.Serialize(v);
         },
         16,
         {0x3F, 0xFF}},
        // 1, 0, 1, then ID 16384 (0x4000) as 8 + 8 + 8 + 5 bits: 0x00, 0x40, 0x00, 0 0000.
        {"long allocated ID",
         [](BitstreamPacker& p)
         {
             NetworkViewID v = PackerViewID(16384, 0);
             p.Serialize(v);
         },
         32,
         {0xA0, 0x08, 0x00, 0x00}},
        {"scene ID 1024 takes the long form",
         [](BitstreamPacker& p)
         {
             // 1024 needs 11 bits and the short scene form has 10. The long form is 1, 0, 0, then
             // the 15-bit prefix and the 14-bit ID, whose low byte 0x00 goes first and whose high
             // bits 000100 end the last byte as 0x04.
             NetworkViewID v = PackerViewID(1024, 1);
             p.Serialize(v);
         },
         32,
         {0x80, 0x00, 0x00, 0x04}},
        {"ID that fits no form writes nothing",
         [](BitstreamPacker& p)
         {
             // This ID needs 30 bits and the longest form holds 29. Zero bits used means the range
             // has to be checked before the header goes out.
             NetworkViewID v = PackerViewID(1u << 29, 0);
             p.Serialize(v);
         },
         0,
         {}},
        {"four bytes as they are",
         [](BitstreamPacker& p)
         {
             // No length precedes the bytes, so both sides must know it beforehand.
             char b[4] = {'a', 'b', 'c', 'd'};
             p.Serialize(b, 4);
         },
         32,
         {'a', 'b', 'c', 'd'}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RakNet::BitStream stream;
        BitstreamPacker packer(stream, nullptr, nullptr, 0, false);
        c.pack(packer);
        // The bit count is checked separately because padding hides it in the bytes: 9 bits and 16
        // bits both fill two bytes.
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits);
        EXPECT_EQ(PackerStreamBytes(stream), c.bytes);
    }
}

TEST(BitstreamPacker, AViewIDThatFitsNoFormIsAFailedWriteInBothModes)
{
    for (bool delta : {false, true})
    {
        SCOPED_TRACE(delta ? "delta" : "plain");
        // The two sides of the limit: 536870911 still fits in 29 bits, and 536870912 is the first
        // ID that does not.
        for (uint32_t id : {(1u << 29) - 1, 1u << 29})
        {
            RakNet::BitStream stream;
            std::vector<uint8_t> record;
            BitstreamPacker packer(stream, delta ? &record : nullptr, nullptr, 0, false);
            NetworkViewID v = PackerViewID(id, 0);
            packer.Serialize(v);
            EXPECT_EQ(packer.IsOk(), id < (1u << 29)) << id;
        }
    }
}

TEST(BitstreamPacker, DeltaOverEmptyReferenceSendsOnlyNonZeroValues)
{
    RakNet::BitStream stream;
    std::vector<uint8_t> record;
    BitstreamPacker packer(stream, &record, nullptr, 0, false);
    int32_t zero = 0, seven = 7;
    std::string empty;
    packer.Serialize(zero);
    // The flag accumulates over all values of a packer, so the unchanged ones have to be checked
    // before seven goes out and sets it.
    EXPECT_FALSE(packer.HasChanged());
    packer.Serialize(empty);
    EXPECT_FALSE(packer.HasChanged());
    packer.Serialize(seven);
    EXPECT_TRUE(packer.HasChanged());
    // 0, 0, then 1 and 7 as 32 bits.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 35u);
    // The third bit is the changed bit of seven, giving 0x20. The value follows in big-endian
    // order, so its final bits 111 open the fifth byte as 0xE0.
    EXPECT_EQ(PackerStreamBytes(stream), (std::vector<uint8_t>{0x20, 0, 0, 0, 0xE0}));
}

TEST(BitstreamPacker, RecordHoldsEachValueInNativeLayout)
{
    RakNet::BitStream stream;
    std::vector<uint8_t> record;
    BitstreamPacker packer(stream, &record, nullptr, 0, false);
    bool b = true;
    char c = 'q';
    int16_t s = 0x0102;
    int32_t i = 0x03040506;
    float f = 2.0f;
    NetworkViewID id = PackerViewID(9, 1, 3);
    std::string text = "ab";
    packer.Serialize(b);
    packer.Serialize(c);
    packer.Serialize(s);
    packer.Serialize(i);
    packer.Serialize(f, 0.1f);
    packer.Serialize(id);
    packer.Serialize(text);
    // A record has no padding between values, 30 bytes here, and keeps the memory byte order:
    // 0x0102 is stored as 02 01, while the wire sends it high byte first. A view ID takes 12 bytes
    // in the order prefix, ID, type. A text is a 4-byte length followed by its characters.
    const std::vector<uint8_t> expected = {1,    'q',  0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x00, 0x00,
                                           0x00, 0x40, 3,    0,    0,    0,    9,    0,    0,    0,
                                           1,    0,    0,    0,    2,    0,    0,    0,    'a',  'b'};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(packer.GetNewRecordSize(), static_cast<int32_t>(expected.size()));
}

// Sender and receiver each keep their record and swap it in as the next reference.
struct PackerDeltaLink
{
    // Both start empty, which counts as zeros and empty texts, and must be equal again after each
    // Receive.
    std::vector<uint8_t> senderReference, receiverReference;

    // Packs one update against the sender's last record. The new record is a separate vector
    // because the packer still reads the old one while filling it, so the swap has to wait until
    // pack has returned.
    template <class PackFn> RakNet::BitStream Send(PackFn pack, bool& changed)
    {
        RakNet::BitStream stream;
        std::vector<uint8_t> record;
        BitstreamPacker packer(stream, &record, senderReference.data(), static_cast<int32_t>(senderReference.size()),
                               false);
        pack(packer);
        changed = packer.HasChanged();
        senderReference.swap(record);
        return stream;
    }
    // Call it once after each Send and before the next one. The update can only be decoded against
    // the reference it was packed with, and the last check compares with the sender's record of
    // that same update.
    template <class PackFn> void Receive(RakNet::BitStream& stream, PackFn pack)
    {
        std::vector<uint8_t> record;
        BitstreamPacker packer(stream, &record, receiverReference.data(),
                               static_cast<int32_t>(receiverReference.size()), true);
        pack(packer);
        EXPECT_TRUE(packer.IsOk());
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
        receiverReference.swap(record);
        EXPECT_EQ(receiverReference, senderReference);
    }
};

TEST(BitstreamPacker, DeltaFloatDriftIsSentOnceItReachesTheTolerance)
{
    // Exact binary steps: each update moves half the tolerance, so every second one goes out.
    PackerDeltaLink link;
    float received = 0.0f;
    for (int update = 0; update <= 8; ++update)
    {
        float value = 0.25f * update;
        bool changed = false;
        RakNet::BitStream stream = link.Send([&](BitstreamPacker& p) { p.Serialize(value, 0.5f); }, changed);
        // A skipped update must leave the last sent value in the sender's record. If update 1
        // stored 0.25, update 2 at 0.5 would differ by only 0.25 and a slow drift would never be
        // sent. Against the kept 0 it differs by 0.5, which reaches the tolerance.
        const bool sent = update != 0 && update % 2 == 0;
        EXPECT_EQ(changed, sent) << "update " << update;
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), sent ? 33u : 1u);
        link.Receive(stream, [&](BitstreamPacker& p) { p.Serialize(received, 0.5f); });
        // Integer division rounds down to the last even update: for update 5 it gives 4, so 1.0 is
        // expected. On a one-bit update this value comes from the receiver's reference.
        EXPECT_EQ(received, 0.25f * (update / 2 * 2));
    }
    // NaN never counts as unchanged.
    float nan = std::numeric_limits<float>::quiet_NaN();
    bool changed = false;
    // The reference is 2.0 by now, so a tolerance of 1e30 would swallow an ordinary change. A
    // difference from NaN is NaN and fails ordered comparisons, so the tolerance test has to treat
    // a failed comparison as a change.
    RakNet::BitStream stream = link.Send([&](BitstreamPacker& p) { p.Serialize(nan, 1e30f); }, changed);
    EXPECT_TRUE(changed);
    link.Receive(stream, [&](BitstreamPacker& p) { p.Serialize(received, 1e30f); });
    EXPECT_TRUE(std::isnan(received));
}

TEST(BitstreamPacker, DeltaUnchangedValuesCostOneBitAndKeepRecordsInStep)
{
    PackerDeltaLink link;
    struct State
    {
        bool flag = true;
        char c = 'x';
        int16_t s = -2;
        int32_t i = 77;
        Vector3f v = {1, 2, 3};
        Quaternionf q = {0, 0, 0, 1};
        NetworkViewID id = PackerViewID(12, 1, 2);
        std::string text = "leader";
        void Pack(BitstreamPacker& p)
        {
            p.Serialize(flag);
            p.Serialize(c);
            p.Serialize(s);
            p.Serialize(i);
            p.Serialize(v, 0.01f);
            p.Serialize(q, 0.01f);
            p.Serialize(id);
            p.Serialize(text);
        }
    } sent, received;
    // Both states begin with the same defaults, so these two are altered to give the first update
    // something to correct.
    received.flag = false;
    received.text.clear();

    bool changed = false;
    RakNet::BitStream first = link.Send([&](BitstreamPacker& p) { sent.Pack(p); }, changed);
    EXPECT_TRUE(changed);
    link.Receive(first, [&](BitstreamPacker& p) { received.Pack(p); });
    EXPECT_EQ(received.text, "leader");
    EXPECT_EQ(received.id, sent.id);

    // Nothing moved: one bit per value (bools send their bit), nothing changed.
    RakNet::BitStream same = link.Send([&](BitstreamPacker& p) { sent.Pack(p); }, changed);
    EXPECT_FALSE(changed);
    // Each component has a changed bit of its own, so the vector costs 3 bits and the rotation 4,
    // for 13 in total.
    EXPECT_EQ(same.GetNumberOfBitsUsed(), 1u + 1 + 1 + 1 + 3 + 4 + 1 + 1);
    link.Receive(same, [&](BitstreamPacker& p) { received.Pack(p); });

    // Only the bool flips: its bit goes out either way, and it alone marks the state changed.
    sent.flag = false;
    RakNet::BitStream flipped = link.Send([&](BitstreamPacker& p) { sent.Pack(p); }, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(flipped.GetNumberOfBitsUsed(), 13u);
    link.Receive(flipped, [&](BitstreamPacker& p) { received.Pack(p); });
    EXPECT_FALSE(received.flag);

    // A changed text and a view ID differing only in its type go out and land once in each record.
    sent.text = "runner-up";
    sent.id.m_Type = 0;
    // The allocated forms have no room for a prefix, so a prefix left at 2 would not survive the
    // trip.
    sent.id.m_LevelPrefix = 0;
    RakNet::BitStream texts = link.Send([&](BitstreamPacker& p) { sent.Pack(p); }, changed);
    EXPECT_TRUE(changed);
    link.Receive(texts, [&](BitstreamPacker& p) { received.Pack(p); });
    EXPECT_EQ(received.text, "runner-up");
    EXPECT_EQ(received.id, sent.id);
    const std::string recordText(link.senderReference.begin(), link.senderReference.end());
    // Both searches agree if the text occurs once, but also if it is missing, since each then
    // returns npos. The next check rules that out.
    EXPECT_EQ(recordText.find("runner-up"), recordText.rfind("runner-up"));
    EXPECT_NE(recordText.find("runner-up"), std::string::npos);
    EXPECT_EQ(recordText.find("leader"), std::string::npos);
}

TEST(BitstreamPacker, ShortOrHostileReferenceReadsAsZerosAndEmptyTexts)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> reference;
    };
    auto lengthWord = [](int32_t n)
    {
        std::vector<uint8_t> bytes(4);
        std::memcpy(bytes.data(), &n, 4);
        return bytes;
    };
    // Announces 100 characters and supplies one.
    std::vector<uint8_t> pastEnd = lengthWord(100);
    pastEnd.push_back('a');
    const Case cases[] = {
        {"length word cut off", {2, 0}},
        {"text bytes past the end", pastEnd},
        {"huge length", lengthWord(std::numeric_limits<int32_t>::max())},
        {"negative length", lengthWord(-5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RakNet::BitStream stream;
        std::vector<uint8_t> record;
        BitstreamPacker packer(stream, &record, c.reference.data(), static_cast<int32_t>(c.reference.size()), false);
        std::string text;
        int32_t zero = 0;
        // The text goes first so that the damaged bytes are read as its length. The int after it
        // must still see 0: if the read position stayed on the length word, zero would be compared
        // with 100 or -5 and sent as changed.
        packer.Serialize(text);
        packer.Serialize(zero);
        // Both equal what the reference gives (empty, 0): two unchanged bits.
        EXPECT_FALSE(packer.HasChanged());
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 2u);
        // Four bytes for the text length 0 and four for the int, so nothing of the bad reference
        // is carried into the new record.
        EXPECT_EQ(record, (std::vector<uint8_t>(8, 0)));
    }
}

TEST(BitstreamPacker, TruncatedStreamsFailWithoutCrashingAtEveryCut)
{
    for (const bool delta : {false, true})
    {
        PackerAllValues sent;
        RakNet::BitStream full;
        std::vector<uint8_t> record;
        BitstreamPacker writer(full, delta ? &record : nullptr, nullptr, 0, false);
        sent.Pack(writer);
        // Away from both ends the cut advances by 97, one more than a multiple of 8, so successive
        // jumps land on different bit offsets within a byte.
        const uint32_t bits = full.GetNumberOfBitsUsed();
        // Every whole byte count short of the full message, plus a few cuts inside bytes.
        for (uint32_t cut = 0; cut < bits; cut += (cut < 64 || bits - cut < 64) ? 1 : 97)
        {
            SCOPED_TRACE(testing::Message() << (delta ? "delta" : "plain") << " cut at bit " << cut);
            RakNet::BitStream truncated;
            // A stream built from memory takes its length in whole bytes, so a cut inside a byte
            // has to be made by copying single bits.
            RakNet::BitStream copy(full.GetData(), full.GetNumberOfBytesUsed());
            for (uint32_t b = 0; b < cut; ++b)
            {
                bool bit = false;
                copy.ReadBit(bit);
                truncated.WriteBit(bit);
            }
            PackerAllValues received;
            std::vector<uint8_t> receivedRecord;
            BitstreamPacker reader(truncated, delta ? &receivedRecord : nullptr, nullptr, 0, true);
            received.Pack(reader);
            // Losing a single bit is enough, because the last value is a raw buffer that needs all
            // of its 40 bits. After an early failure, later and smaller values may still be read,
            // but the packer must stay failed.
            ASSERT_FALSE(reader.IsOk());
            EXPECT_LE(truncated.GetReadOffset(), cut);
        }
    }
}

TEST(BitstreamPacker, ReadsPastTheEndConsumeNothing)
{
    RakNet::BitStream stream;
    stream.Write1();
    stream.Write0();
    stream.Write1(); // 3 bits: too few for any whole value
    BitstreamPacker packer(stream, nullptr, nullptr, 0, true);
    int16_t s = 5;
    int32_t i = 5;
    float f = 5;
    NetworkViewID id = PackerViewID(3, 1, 1);
    std::string text = "keep";
    char buffer[2] = {9, 9};
    packer.Serialize(s);
    packer.Serialize(i);
    packer.Serialize(f, 0.1f);
    packer.Serialize(id);
    packer.Serialize(text);
    packer.Serialize(buffer, 2);
    EXPECT_FALSE(packer.IsOk());
    // A failed read gives back whatever it consumed, so six failures leave all 3 bits in place.
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    // A failed read resets the view ID and the text but leaves the buffer bytes alone, so callers
    // have to look at IsOk before using a value.
    EXPECT_EQ(id, NetworkViewID::Unassigned());
    EXPECT_EQ(text, "");
    EXPECT_EQ(buffer[0], 9);
    bool b = false;
    packer.Serialize(b); // a single bit is still there
    EXPECT_TRUE(b);
    EXPECT_EQ(stream.GetReadOffset(), 1u);
}

TEST(BitstreamPacker, HostileTextAndBufferLengthsAreRejected)
{
    struct Case
    {
        const char* name;
        uint32_t count;
        uint32_t payloadBytes;
    };
    // In the second case 600 bytes hold 4800 bits, more than the count of 4097, so comparing the
    // count with the bits left would let it through and the text maximum has to reject it. In the
    // third, 100 is within the maximum but only 32 bits remain.
    const Case cases[] = {
        {"count far past the stream", 0xFFFFFFFFu, 8},
        {"count over the maximum with bits to spare", 4097, 600},
        {"count beyond the bits left", 100, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RakNet::BitStream stream;
        stream.WriteTyped<uint32_t>(c.count);
        for (uint32_t i = 0; i < c.payloadBytes; ++i)
            stream.WriteTyped<uint8_t>(0);
        BitstreamPacker packer(stream, nullptr, nullptr, 0, true);
        std::string text = "stale";
        packer.Serialize(text);
        EXPECT_FALSE(packer.IsOk());
        EXPECT_EQ(text, "");
        // The 32-bit count itself has to be given back too, not just the characters.
        EXPECT_EQ(stream.GetReadOffset(), 0u);
    }

    // A byte-buffer length the stream cannot hold, or a negative one, fails without reading.
    RakNet::BitStream stream;
    stream.WriteTyped<uint16_t>(0xABCD);
    char buffer[4] = {};
    BitstreamPacker packer(stream, nullptr, nullptr, 0, true);
    packer.Serialize(buffer, 4);
    EXPECT_FALSE(packer.IsOk());
    // A new packer is used because the earlier one has already failed, which would make the next
    // check pass regardless.
    BitstreamPacker negative(stream, nullptr, nullptr, 0, true);
    negative.Serialize(buffer, -1);
    EXPECT_FALSE(negative.IsOk());
    EXPECT_EQ(stream.GetReadOffset(), 0u);
}

TEST(BitstreamPacker, DeltaReadOfTruncatedChangedValueTakesTheReference)
{
    const std::vector<uint8_t> reference = {42, 0, 0, 0};
    RakNet::BitStream stream;
    stream.Write1(); // changed, but the 32 bits never arrive
    stream.WriteTyped<uint8_t>(0xFF);
    std::vector<uint8_t> record;
    BitstreamPacker packer(stream, &record, reference.data(), 4, true);
    int32_t value = 0;
    packer.Serialize(value);
    EXPECT_FALSE(packer.IsOk());
    // The value falls back to the reference, and the record receives the same 42, so a failed read
    // still adds its entry.
    EXPECT_EQ(value, 42);
    EXPECT_EQ(record, reference);
}

TEST(BitstreamPacker, ViewIDReadNeedsSixteenBitsAndTheLongFormsBits)
{
    RakNet::BitStream fifteen;
    // The shortest form takes 16 bits, so 15 can never hold an ID.
    for (int i = 0; i < 15; ++i)
        fifteen.Write1();
    NetworkViewID id = PackerViewID(1, 1, 1);
    EXPECT_FALSE(id.Read(fifteen));
    EXPECT_EQ(id, NetworkViewID::Unassigned());
    EXPECT_EQ(fifteen.GetReadOffset(), 0u);

    // A long header with only 16 bits behind it.
    RakNet::BitStream shortLong;
    // These bits begin with 1, 0, 0, the header of the long scene form, which needs 32 bits in
    // all.
    shortLong.WriteTyped<uint16_t>(0x8000);
    EXPECT_FALSE(id.Read(shortLong));
    EXPECT_EQ(shortLong.GetReadOffset(), 0u);

    EXPECT_EQ(PackerViewID(7, 1, 2).ToString(), "SceneID: 7 Level Prefix: 2");
    EXPECT_EQ(PackerViewID(7, 0).ToString(), "AllocatedID: 7");
}

TEST(BitstreamPacker, TextsLongerThanTheMaximumAreCutAndKeepRecordsInStep)
{
    PackerDeltaLink link;
    std::string longText(5000, 'k'), received;
    bool changed = false;
    RakNet::BitStream stream = link.Send([&](BitstreamPacker& p) { p.Serialize(longText); }, changed);
    // Receive also compares the records, so the sender has to record the cut text. With all 5000
    // characters in its record, its next reference would no longer match the receiver's.
    link.Receive(stream, [&](BitstreamPacker& p) { p.Serialize(received); });
    EXPECT_EQ(received, std::string(4096, 'k'));
}
} // namespace
