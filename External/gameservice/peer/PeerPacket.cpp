// The peer packet and its keyed archive: writer and strict reader. Any thread.
#include "External/gameservice/peer/PeerPacket.h"

#include <cstring>
#include <utility>

namespace gameservice
{
namespace
{
// Converts a packet to and from a binary property list laid out as a keyed archive, and puts a
// four-byte big-endian type in front of it for datagrams. Writing always emits the same 32 objects
// in a fixed order while noting where each begins, then appends the offset table and trailer built
// from those notes. Reading starts at the trailer: it range-checks every object and reference,
// looks for cycles, and only then follows the fixed key names down to the packet's fields. The
// later reading steps do no bounds checks of their own, so they depend on the table pass having
// succeeded. The accessors leave the archive's bytes in place, and the packet receives copies.
const char kMagic[] = "bplist00";
// Leaves out the literal's terminating NUL, so neither the copy into the archive nor the
// comparison on reading touches it.
constexpr size_t kMagicSize = 8;
constexpr size_t kTrailerSize = 32;
constexpr int64_t kArchiveVersion = 100000;
// The writer stores this name twice, as the class name and as the first entry of the class list,
// and the reader demands it in both places. Changing it makes archives that carry the old name
// unreadable.
const char kClassName[] = "GameKitPacket";

// Object markers: the high nibble is the type, the low one a size or count (15: a count object
// follows).
enum Marker : uint8_t
{
    kMarkerNull = 0x00,
    kMarkerInt = 0x10,
    kMarkerData = 0x40,
    kMarkerASCII = 0x50,
    kMarkerUTF16 = 0x60,
    kMarkerUID = 0x80,
    kMarkerArray = 0xA0,
    kMarkerDict = 0xD0,
};

// ---- UTF-8 and UTF-16

// Appends the UTF-8 code points of `text` as UTF-16 units; false on malformed input.
bool AppendUTF16(const std::string& text, std::vector<uint16_t>& units)
{
    // Unsigned bytes are needed here: with a signed char, a lead byte of 0x80 or above would
    // compare as negative and pass for ASCII.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size)
    {
        const unsigned char lead = bytes[i];
        uint32_t codePoint;
        size_t length;
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms and 0xF5 and up would exceed
        // U+10FFFF, so they fall through to the failure along with stray continuation bytes.
        if (lead < 0x80)
            codePoint = lead, length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            codePoint = lead & 0x1F, length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            codePoint = lead & 0x0F, length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            codePoint = lead & 0x07, length = 4;
        else
            return false;
        // Written as a subtraction because i is below size here; it stops the loop below from
        // reading past the end of a truncated sequence.
        if (size - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        // Indexed by sequence length: the lowest code point that needs that many bytes. E0 80 80
        // decodes to 0, which is below 0x800, so this overlong form is refused; encoded surrogates
        // are refused by the same test.
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        if (codePoint >= 0x10000)
        {
            // Splits the 20 bits left after the subtraction into a surrogate pair. U+1F600 becomes
            // 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            codePoint -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (codePoint >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<uint16_t>(codePoint));
        }
        i += length;
    }
    return true;
}

// Does not validate: the code point has to be a real one, at most U+10FFFF and not a surrogate.
// Text() can rely on this because ReadObjectAt has already refused unpaired surrogates. As an
// example, U+20AC comes out as E2 82 AC.
void AppendUTF8(uint32_t codePoint, std::string& out)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// ---- Writer

void PutBigEndian(uint64_t value, size_t size, std::vector<uint8_t>& out)
{
    // Tests before decrementing, so the unsigned index runs from size - 1 down to 0 without
    // wrapping. Bits of the value above the requested size are dropped, so the caller has to
    // choose a size that fits.
    for (size_t i = size; i-- > 0;)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Rounds up to 1, 2, 4 or 8, the widths an integer marker can express: 255 takes one byte, 256
// takes two.
size_t BytesFor(uint64_t value)
{
    return value < 0x100 ? 1 : value < 0x10000 ? 2 : value < 0x100000000ull ? 4 : 8;
}

// Writes the marker byte and, for larger counts, the count object. The caller appends the contents
// directly afterwards.
void PutMarker(uint8_t type, size_t count, std::vector<uint8_t>& out)
{
    // A count of exactly 15 already needs the long form, since a low nibble of 15 is the flag for
    // it. "NSKeyedArchiver" has 15 letters and so starts with 5F 10 0F.
    if (count < 15)
    {
        out.push_back(static_cast<uint8_t>(type | count));
        return;
    }
    out.push_back(static_cast<uint8_t>(type | 0x0F));
    const size_t size = BytesFor(count);
    // An integer's low nibble is the base-two logarithm of its width, so 1, 2, 4 and 8 bytes give
    // 0x10 to 0x13. A count of 300 becomes 0x11 followed by 01 2C.
    out.push_back(static_cast<uint8_t>(kMarkerInt | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
    PutBigEndian(count, size, out);
}

// Performs no ASCII check, so it is meant for the fixed key and class names; packet texts go
// through PutText.
void PutASCII(const char* text, std::vector<uint8_t>& out)
{
    const size_t size = std::strlen(text);
    PutMarker(kMarkerASCII, size, out);
    out.insert(out.end(), text, text + size);
}

// A text as ASCII when it is, else as UTF-16; false when it is not UTF-8.
bool PutText(const std::string& text, std::vector<uint8_t>& out)
{
    // An empty text stays ASCII and is written as the single byte 0x50.
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
    {
        PutMarker(kMarkerASCII, text.size(), out);
        out.insert(out.end(), text.begin(), text.end());
        return true;
    }
    // The conversion finishes before the marker is written, so malformed UTF-8 adds nothing to the
    // output.
    std::vector<uint16_t> units;
    if (!AppendUTF16(text, units))
        return false;
    // The count is in UTF-16 units, not bytes or code points: a character outside the basic plane
    // counts as two, and the reader steps in the same units.
    PutMarker(kMarkerUTF16, units.size(), out);
    for (uint16_t unit : units)
        PutBigEndian(unit, 2, out);
    return true;
}

// The archive's object table, in writing order. The packet's $objects are $null, the packet, its
// object name, method name, parameter or data, and its class; UIDs index that list.
enum ArchiveObject : uint8_t
{
    // Each enumerator is both the object's slot in the offset table and the one-byte reference
    // that containers store. An entry added here must also be written by ArchiveGameKitPacket,
    // otherwise its slot in the offsets array is never set.
    kRoot,
    kArchiverKey,
    kObjectsKey,
    kTopKey,
    kVersionKey,
    kArchiverName,
    kObjectList,
    kTopDict,
    kVersion,
    kNull,
    kPacket,
    kGameObjectText,
    kMethodNameText,
    kPayload, // the parameter text, or the data
    kClass,
    kRootKey,
    kRootUID,
    kClassKey,
    kGameObjectKey,
    kMethodNameKey,
    kParameterKey,
    kDataParameterKey,
    kClassUID,
    kGameObjectUID,
    kMethodNameUID,
    kParameterUID,
    kDataParameterUID,
    kClassesKey,
    kClassNameKey,
    kClassList,
    kClassNameText,
    kBaseClassName,
    // Has to stay last, since it sizes the offset array and is written to the trailer as the
    // object count.
    kArchiveObjectCount
};

// ---- Reader

enum class Kind : uint8_t
{
    kNull,
    kInt,
    kData,
    kString,
    kUID,
    kArray,
    kDict,
};

// One object, read in place: texts and references stay in the archive until asked for.
struct ReadObject
{
    Kind kind = Kind::kNull;
    bool utf16 = false;  // kString
    int64_t integer = 0; // kInt, kUID
    size_t start = 0;    // kData, kString: the first byte; kArray, kDict: the first reference
    size_t count = 0;    // kData: bytes; kString: characters; kArray: elements; kDict: keys + values
};

// Parses one archive held in the caller's buffer. ReadTable turns each table entry into a
// ReadObject, and the remaining methods work on those by index or pointer.
class ArchiveReader
{
public:
    // Keeps the pointer without copying, so the buffer must outlive the reader.
    ArchiveReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    bool Read(GameKitPacket& packet, std::string& error)
    {
        // The order matters: CheckAcyclic and ReadPacket follow references without checking them,
        // which works only after ReadTable has proved each one to be in range. The first failure
        // stops the chain and leaves its reason in error.
        return ReadTable(error) && CheckAcyclic(error) && ReadPacket(packet, error);
    }

private:
    // Returns false in every case, so a caller can record the reason and reject in one return
    // statement.
    bool Fail(std::string& error, const char* why)
    {
        error = why;
        return false;
    }

    // Does no bounds check; callers first make sure that offset + size lies inside the archive.
    // Sizes go up to 8, which fills the result exactly.
    uint64_t BigEndian(size_t offset, size_t size) const
    {
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value = (value << 8) | m_Data[offset + i];
        return value;
    }

    // The object a container's i-th reference names (checked when the table was read).
    const ReadObject& Ref(const ReadObject& container, size_t i) const
    {
        return m_Objects[static_cast<size_t>(BigEndian(container.start + i * m_RefSize, m_RefSize))];
    }
    // Gives the number where Ref gives the object; CheckAcyclic needs it to index its state array.
    size_t RefIndex(const ReadObject& container, size_t i) const
    {
        return static_cast<size_t>(BigEndian(container.start + i * m_RefSize, m_RefSize));
    }

    // Returns UTF-8 for either stored form. ASCII bytes already are UTF-8 and are copied as they
    // stand.
    std::string Text(const ReadObject& object) const
    {
        if (!object.utf16)
            return std::string(reinterpret_cast<const char*>(m_Data + object.start), object.count);
        std::string text;
        for (size_t i = 0; i < object.count; ++i)
        {
            uint32_t unit = static_cast<uint32_t>(BigEndian(object.start + 2 * i, 2));
            if (unit >= 0xD800 && unit <= 0xDBFF)
            {
                // Reads the next unit without testing for the end, because ReadObjectAt accepts a
                // high surrogate only when a low one follows it within the count.
                const uint32_t low = static_cast<uint32_t>(BigEndian(object.start + 2 * i + 2, 2));
                // Joins the pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
                // increment then steps over the low half.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
            AppendUTF8(unit, text);
        }
        return text;
    }

    // Compares by content, so a key stored as UTF-16 still matches its ASCII name; an object that
    // is not a text simply does not match.
    bool IsText(const ReadObject& object, const char* text) const
    {
        if (object.kind != Kind::kString)
            return false;
        if (object.utf16)
            return Text(object) == text;
        // The length comparison comes first, so memcmp never runs past the stored text or the
        // literal.
        return object.count == std::strlen(text) && std::memcmp(m_Data + object.start, text, object.count) == 0;
    }

    // Validates the header, trailer and offset table, then parses every object, including those
    // the top object never reaches. One malformed object therefore rejects the whole archive.
    bool ReadTable(std::string& error)
    {
        if (m_Size > kMaxPeerDatagram)
            return Fail(error, "the archive is over 64 KiB");
        // The size test has to precede the comparison and the subtraction below, which would
        // otherwise read out of range or wrap.
        if (m_Size < kMagicSize + kTrailerSize || std::memcmp(m_Data, kMagic, kMagicSize) != 0)
            return Fail(error, "not a binary property list");
        // Trailer layout from its start: six bytes not looked at, the offset width, the reference
        // width, then three 8-byte numbers for the object count, the top object and the table's
        // offset.
        const size_t trailer = m_Size - kTrailerSize;
        const size_t offsetSize = m_Data[trailer + 6];
        m_RefSize = m_Data[trailer + 7];
        const uint64_t objectCount = BigEndian(trailer + 8, 8);
        m_Top = BigEndian(trailer + 16, 8);
        const uint64_t tableOffset = BigEndian(trailer + 24, 8);
        // Besides limiting BigEndian to 8 bytes, this excludes zero, by which the bounds checks
        // further on would divide.
        const auto validSize = [](size_t size) { return size == 1 || size == 2 || size == 4 || size == 8; };
        if (!validSize(offsetSize) || !validSize(m_RefSize))
            return Fail(error, "the trailer's integer sizes are out of bounds");
        // Every object takes at least one byte, so the count cannot pass the size.
        if (objectCount == 0 || objectCount > m_Size || m_Top >= objectCount)
            return Fail(error, "the trailer's object count or top object is out of bounds");
        // Dividing the room by the entry width avoids the overflow that multiplying an untested
        // count could cause. The test against trailer comes earlier so that the subtraction cannot
        // wrap.
        if (tableOffset < kMagicSize || tableOffset > trailer || (trailer - tableOffset) / offsetSize < objectCount)
            return Fail(error, "the offset table is out of bounds");
        m_TableOffset = static_cast<size_t>(tableOffset);
        // Sized in full before parsing, because ReadObjectAt compares references with
        // m_Objects.size() and an object may refer to one later in the table, as the writer's root
        // does.
        m_Objects.resize(static_cast<size_t>(objectCount));
        for (size_t i = 0; i < m_Objects.size(); ++i)
        {
            const uint64_t offset = BigEndian(m_TableOffset + i * offsetSize, offsetSize);
            // Objects must lie between the magic and the offset table, so at least the marker byte
            // is readable.
            if (offset < kMagicSize || offset >= m_TableOffset)
                return Fail(error, "an object offset is out of bounds");
            if (!ReadObjectAt(static_cast<size_t>(offset), m_Objects[i], error))
                return false;
        }
        return true;
    }

    // A count: the marker's low nibble, or the integer object after it when that is 15.
    bool ReadCount(size_t& position, uint8_t marker, uint64_t& count, std::string& error)
    {
        // On success position ends at the first byte of contents. For 5F 10 0F it enters at the
        // 0x10, reads 15 and moves on by two bytes. The count itself is not limited here; each
        // caller compares it with the room left.
        count = marker & 0x0F;
        if (count != 0x0F)
            return true;
        // The position test comes first because the marker may have been the last byte before the
        // offset table.
        if (position >= m_TableOffset || (m_Data[position] & 0xF0) != kMarkerInt || (m_Data[position] & 0x0F) > 3)
            return Fail(error, "a count is not an integer");
        const size_t size = size_t(1) << (m_Data[position] & 0x0F);
        if (m_TableOffset - position - 1 < size)
            return Fail(error, "a count is out of bounds");
        count = BigEndian(position + 1, size);
        position += 1 + size;
        return true;
    }

    // Parses the object whose marker is at position, treating the offset table as the end of
    // readable data. Texts and references are fully checked here, which is what lets Text, Ref and
    // RefIndex read without checks.
    bool ReadObjectAt(size_t position, ReadObject& object, std::string& error)
    {
        const uint8_t marker = m_Data[position++];
        // Holds only for the fixed-size types. Where a count is read, position moves on, so those
        // cases subtract again.
        const size_t left = m_TableOffset - position;
        uint64_t count = 0;
        switch (marker & 0xF0)
        {
        case kMarkerNull:
            // Only 0x00 is accepted; the other markers with a zero high nibble, such as the
            // booleans, have no place in a packet.
            if (marker != kMarkerNull)
                return Fail(error, "an object type the packet does not hold");
            object.kind = Kind::kNull;
            return true;
        case kMarkerInt:
        {
            if ((marker & 0x0F) > 3)
                return Fail(error, "an integer is wider than 64 bits");
            const size_t size = size_t(1) << (marker & 0x0F);
            if (left < size)
                return Fail(error, "an integer is out of bounds");
            object.kind = Kind::kInt;
            // 8-byte integers are signed; shorter ones are unsigned.
            object.integer = static_cast<int64_t>(BigEndian(position, size));
            return true;
        }
        case kMarkerUID:
        {
            // A UID's low nibble is its byte count minus one, not a logarithm as for integers:
            // 0x80 means one byte and 0x83 means four.
            const size_t size = (marker & 0x0F) + 1u;
            if (size > 4 || left < size)
                return Fail(error, "a UID is out of bounds");
            object.kind = Kind::kUID;
            object.integer = static_cast<int64_t>(BigEndian(position, size));
            return true;
        }
        case kMarkerData:
            if (!ReadCount(position, marker, count, error))
                return false;
            if (count > m_TableOffset - position)
                return Fail(error, "a byte count is out of bounds");
            object.kind = Kind::kData;
            object.start = position;
            object.count = static_cast<size_t>(count);
            return true;
        case kMarkerASCII:
            if (!ReadCount(position, marker, count, error))
                return false;
            if (count > m_TableOffset - position)
                return Fail(error, "a text length is out of bounds");
            for (size_t i = 0; i < count; ++i)
            {
                const uint8_t c = m_Data[position + i];
                // With NULs refused, a text returned by Text() never has one embedded.
                if (c == 0 || c >= 0x80)
                    return Fail(error, c == 0 ? "a text holds a NUL" : "an ASCII text holds a byte above 127");
            }
            object.kind = Kind::kString;
            object.start = position;
            object.count = static_cast<size_t>(count);
            return true;
        case kMarkerUTF16:
        {
            if (!ReadCount(position, marker, count, error))
                return false;
            // Halving the room instead of doubling the count keeps a huge count from overflowing
            // the comparison.
            if (count > (m_TableOffset - position) / 2)
                return Fail(error, "a text length is out of bounds");
            for (size_t i = 0; i < count; ++i)
            {
                const uint32_t unit = static_cast<uint32_t>(BigEndian(position + 2 * i, 2));
                if (unit == 0)
                    return Fail(error, "a text holds a NUL");
                // High surrogates consume their partner below, so a low one met here has nothing
                // before it to pair with.
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    return Fail(error, "a text holds an unpaired surrogate");
                if (unit >= 0xD800 && unit <= 0xDBFF)
                {
                    // A high surrogate in last place gets 0 as its partner, which fails the range
                    // test without reading beyond the text.
                    const uint32_t low = i + 1 < count ? static_cast<uint32_t>(BigEndian(position + 2 * i + 2, 2)) : 0;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return Fail(error, "a text holds an unpaired surrogate");
                    ++i;
                }
            }
            object.kind = Kind::kString;
            object.utf16 = true;
            object.start = position;
            object.count = static_cast<size_t>(count);
            return true;
        }
        case kMarkerArray:
        case kMarkerDict:
        {
            if (!ReadCount(position, marker, count, error))
                return false;
            const bool dict = (marker & 0xF0) == kMarkerDict;
            const uint64_t refs = dict ? count * 2 : count;
            // The first test catches a doubled count that wrapped: a dictionary count of 2^63
            // would give refs = 0 and pass the second test alone.
            if (count > m_TableOffset || refs > (m_TableOffset - position) / m_RefSize)
                return Fail(error, "an element count is out of bounds");
            object.kind = dict ? Kind::kDict : Kind::kArray;
            object.start = position;
            // For a dictionary this is twice the number of pairs, with all keys stored first and
            // the values after them in the same order.
            object.count = static_cast<size_t>(refs);
            for (size_t i = 0; i < object.count; ++i)
            {
                if (BigEndian(position + i * m_RefSize, m_RefSize) >= m_Objects.size())
                    return Fail(error, "an object reference is out of bounds");
            }
            return true;
        }
        default:
            return Fail(error, "an object type the packet does not hold");
        }
    }

    bool IsContainer(const ReadObject& object) const
    {
        return object.kind == Kind::kArray || object.kind == Kind::kDict;
    }

    // Containers that contain themselves, directly or not, are refused (depth-first, iterative).
    bool CheckAcyclic(std::string& error)
    {
        enum : uint8_t
        {
            kUnseen,
            kOnPath,
            kDone
        };
        // An object is on the path while its references are being followed and done afterwards.
        // Meeting a done object again is plain sharing, not a cycle, and it is not walked a second
        // time, so the work stays linear in the references.
        std::vector<uint8_t> state(m_Objects.size(), kUnseen);
        std::vector<std::pair<size_t, size_t>> stack; // (object, next reference to follow)
        stack.reserve(16);
        stack.emplace_back(static_cast<size_t>(m_Top), 0);
        state[static_cast<size_t>(m_Top)] = kOnPath;
        while (!stack.empty())
        {
            // Both names refer into the stack's last element, and the emplace_back below may
            // reallocate it. That is why next is advanced before the push and neither name is used
            // after it.
            auto& [index, next] = stack.back();
            const ReadObject& object = m_Objects[index];
            // Anything that is not a container is finished at once; a container is finished when
            // its last reference has been followed.
            if (!IsContainer(object) || next == object.count)
            {
                state[index] = kDone;
                stack.pop_back();
                continue;
            }
            const size_t child = RefIndex(object, next++);
            if (state[child] == kOnPath)
                return Fail(error, "the object references form a cycle");
            if (state[child] == kUnseen)
            {
                state[child] = kOnPath;
                stack.emplace_back(child, 0);
            }
        }
        return true;
    }

    // The values of the dictionary's keys, in the order of `names`; null for a missing key. False
    // on a key that is not a text, a key given twice or a key not in `names`.
    template <size_t N>
    bool DictEntries(const ReadObject& dict, const char* const (&names)[N], const ReadObject* (&values)[N],
                     std::string& error)
    {
        // Cleared first because the callers pass uninitialised arrays, and null also serves as the
        // mark for a key not yet seen.
        for (size_t slot = 0; slot < N; ++slot)
            values[slot] = nullptr;
        const size_t count = dict.count / 2;
        for (size_t i = 0; i < count; ++i)
        {
            const ReadObject& key = Ref(dict, i);
            if (key.kind != Kind::kString)
                return Fail(error, "a dictionary key is not a text");
            size_t slot = 0;
            while (slot < N && !IsText(key, names[slot]))
                ++slot;
            if (slot == N)
                return Fail(error, "a dictionary holds a key the packet does not have");
            if (values[slot] != nullptr)
                return Fail(error, "a dictionary holds a key twice");
            // Key i belongs to the value at count + i. In the writer's root dictionary, with four
            // pairs, reference 1 is "$objects" and reference 5 is the object list.
            values[slot] = &Ref(dict, count + i);
        }
        return true;
    }

    // The archive's object that a UID value names; nullptr for the null object.
    bool Resolve(const ReadObject* uid, const ReadObject*& object, std::string& error)
    {
        // A UID is a position in $objects, not in the object table, so there are two steps: UID 2
        // picks the third reference of the array, which then names the table object.
        // m_ArchiveObjects must be set before the first call.
        object = nullptr;
        if (uid == nullptr)
            return true; // a missing key is a null value
        if (uid->kind != Kind::kUID)
            return Fail(error, "a value is not a UID");
        if (uid->integer < 0 || static_cast<uint64_t>(uid->integer) >= m_ArchiveObjects->count)
            return Fail(error, "a UID is out of bounds");
        // UID 0 stands for $null and leaves the result null, the same outcome as a missing key.
        if (uid->integer != 0)
            object = &Ref(*m_ArchiveObjects, static_cast<size_t>(uid->integer));
        return true;
    }

    // A missing or null field becomes an empty text, so the caller cannot tell it from one that
    // was stored empty.
    bool ReadText(const ReadObject* uid, std::string& text, std::string& error)
    {
        const ReadObject* object;
        if (!Resolve(uid, object, error))
            return false;
        if (object != nullptr && object->kind != Kind::kString)
            return Fail(error, "a text field holds another type");
        if (object == nullptr)
            text.clear();
        else
            text = Text(*object);
        return true;
    }

    // Walks from the top dictionary through $top and root to the packet and its class. It accepts
    // only the expected keys at each level, and fields are read only after the class has matched.
    bool ReadPacket(GameKitPacket& packet, std::string& error)
    {
        const ReadObject& top = m_Objects[static_cast<size_t>(m_Top)];
        if (top.kind != Kind::kDict)
            return Fail(error, "the top object is not a dictionary");
        static const char* const kArchiveKeys[] = {"$archiver", "$version", "$top", "$objects"};
        const ReadObject* archive[4];
        if (!DictEntries(top, kArchiveKeys, archive, error))
            return false;
        if (archive[0] == nullptr || !IsText(*archive[0], "NSKeyedArchiver"))
            return Fail(error, "not a keyed archive");
        if (archive[1] == nullptr || archive[1]->kind != Kind::kInt || archive[1]->integer != kArchiveVersion)
            return Fail(error, "not a keyed archive of version 100000");
        if (archive[3] == nullptr || archive[3]->kind != Kind::kArray || archive[3]->count == 0)
            return Fail(error, "the archive has no objects");
        // Set before any UID is resolved, since Resolve measures and indexes this array. The
        // emptiness test above makes element 0 readable for the $null check.
        m_ArchiveObjects = archive[3];
        if (!IsText(Ref(*m_ArchiveObjects, 0), "$null"))
            return Fail(error, "the archive's first object is not $null");
        if (archive[2] == nullptr || archive[2]->kind != Kind::kDict)
            return Fail(error, "the archive has no $top dictionary");
        static const char* const kTopKeys[] = {"root"};
        const ReadObject* roots[1];
        if (!DictEntries(*archive[2], kTopKeys, roots, error))
            return false;
        const ReadObject* root;
        if (!Resolve(roots[0], root, error))
            return false;
        if (root == nullptr || root->kind != Kind::kDict)
            return Fail(error, "the root object is not an archived object");

        // The positions in this list are the indices used on fields below, so the two have to
        // change together.
        static const char* const kPacketKeys[] = {"$class", "gameObject", "methodName", "parameter", "dataParameter"};
        const ReadObject* fields[5];
        if (!DictEntries(*root, kPacketKeys, fields, error))
            return false;
        const ReadObject* classObject;
        if (!Resolve(fields[0], classObject, error))
            return false;
        if (classObject == nullptr || classObject->kind != Kind::kDict)
            return Fail(error, "the root object has no class");
        static const char* const kClassKeys[] = {"$classname", "$classes"};
        const ReadObject* classFields[2];
        if (!DictEntries(*classObject, kClassKeys, classFields, error))
            return false;
        if (classFields[0] == nullptr || !IsText(*classFields[0], kClassName))
            return Fail(error, "the root object is of another class");
        if (classFields[1] == nullptr || classFields[1]->kind != Kind::kArray || classFields[1]->count == 0)
            return Fail(error, "the class has no class list");
        for (size_t i = 0; i < classFields[1]->count; ++i)
        {
            if (Ref(*classFields[1], i).kind != Kind::kString)
                return Fail(error, "the class list holds another type");
        }
        if (!IsText(Ref(*classFields[1], 0), kClassName))
            return Fail(error, "the root object is of another class");

        // The packet is filled field by field, so a failure in a later field leaves earlier ones
        // already overwritten. Its contents count only when the result is true.
        if (!ReadText(fields[1], packet.gameObject, error) || !ReadText(fields[2], packet.methodName, error) ||
            !ReadText(fields[3], packet.parameter, error))
            return false;
        const ReadObject* data;
        if (!Resolve(fields[4], data, error))
            return false;
        if (data != nullptr && data->kind != Kind::kData)
            return Fail(error, "the byte field holds another type");
        // Separates absent data from data of zero length, both of which leave dataParameter empty.
        // A text parameter and data are accepted together here, although the writer stores only
        // one of them.
        packet.hasData = data != nullptr;
        packet.dataParameter.clear();
        if (data != nullptr)
            packet.dataParameter.assign(m_Data + data->start, m_Data + data->start + data->count);
        return true;
    }

    // Borrowed from the caller, never freed here.
    const uint8_t* m_Data;
    size_t m_Size;
    // Bytes per reference inside arrays and dictionaries, taken from the trailer.
    size_t m_RefSize = 1;
    // Also the end of the object area: no object may extend to this offset or past it.
    size_t m_TableOffset = 0;
    uint64_t m_Top = 0;
    // Indexed by object number. It must not be resized once ReadTable is done, because
    // m_ArchiveObjects and the pointers held in ReadPacket point into it.
    std::vector<ReadObject> m_Objects;
    const ReadObject* m_ArchiveObjects = nullptr; // the $objects array
};
} // namespace

// Runs the same conversion as the writer and throws the units away, so a text accepted here is one
// PutText can store. Empty text is valid.
bool IsValidUTF8(const char* text, size_t size)
{
    std::vector<uint16_t> units;
    return AppendUTF16(std::string(text, size), units);
}

// Replaces whatever archive held. If a text is not valid UTF-8 the result is false and archive is
// left with a partial, unusable prefix.
bool ArchiveGameKitPacket(const GameKitPacket& packet, std::vector<uint8_t>& archive, std::string& error)
{
    // The table's shape never changes: each object is written in ArchiveObject order, the
    // references are one byte.
    std::vector<uint8_t>& out = archive;
    out.clear();
    out.reserve(320 + packet.gameObject.size() + packet.methodName.size() + packet.parameter.size() +
                packet.dataParameter.size());
    out.insert(out.end(), kMagic, kMagic + kMagicSize);
    size_t offsets[kArchiveObjectCount];
    // Has to run directly before an object's marker is appended, because the current output size
    // becomes that object's entry in the offset table.
    const auto begin = [&](ArchiveObject object) { offsets[object] = out.size(); };
    const auto container = [&](ArchiveObject object, uint8_t type, std::initializer_list<uint8_t> refs)
    {
        begin(object);
        // A dictionary's count is in pairs while refs lists keys and values alike: the root's
        // eight references give the marker 0xD4.
        PutMarker(type, type == kMarkerDict ? refs.size() / 2 : refs.size(), out);
        out.insert(out.end(), refs.begin(), refs.end());
    };
    const auto ascii = [&](ArchiveObject object, const char* text)
    {
        begin(object);
        PutASCII(text, out);
    };
    const auto uid = [&](ArchiveObject object, uint8_t value)
    {
        begin(object);
        out.push_back(kMarkerUID);
        out.push_back(value);
    };
    const auto text = [&](ArchiveObject object, const std::string& value)
    {
        begin(object);
        if (PutText(value, out))
            return true;
        error = "a text is not valid UTF-8";
        return false;
    };

    container(kRoot, kMarkerDict,
              {kArchiverKey, kObjectsKey, kTopKey, kVersionKey, kArchiverName, kObjectList, kTopDict, kVersion});
    ascii(kArchiverKey, "$archiver");
    ascii(kObjectsKey, "$objects");
    ascii(kTopKey, "$top");
    ascii(kVersionKey, "$version");
    ascii(kArchiverName, "NSKeyedArchiver");
    // The order here defines the UIDs written further down: $null is 0, the packet 1, and so on up
    // to the class at 5. Moving an entry means changing those numbers too.
    container(kObjectList, kMarkerArray, {kNull, kPacket, kGameObjectText, kMethodNameText, kPayload, kClass});
    container(kTopDict, kMarkerDict, {kRootKey, kRootUID});
    begin(kVersion);
    // Low nibble 2 announces a four-byte integer, so the version is written as 12 00 01 86 A0.
    out.push_back(kMarkerInt | 2);
    PutBigEndian(kArchiveVersion, 4, out);
    ascii(kNull, "$null");
    container(kPacket, kMarkerDict,
              {kClassKey, kGameObjectKey, kMethodNameKey, kParameterKey, kDataParameterKey, kClassUID, kGameObjectUID,
               kMethodNameUID, kParameterUID, kDataParameterUID});
    if (!text(kGameObjectText, packet.gameObject) || !text(kMethodNameText, packet.methodName))
        return false;
    // The text and the data share one slot. When hasData is set the parameter text is not written
    // at all, nor checked for valid UTF-8.
    if (packet.hasData)
    {
        begin(kPayload);
        PutMarker(kMarkerData, packet.dataParameter.size(), out);
        out.insert(out.end(), packet.dataParameter.begin(), packet.dataParameter.end());
    }
    else if (!text(kPayload, packet.parameter))
    {
        return false;
    }
    container(kClass, kMarkerDict, {kClassesKey, kClassNameKey, kClassList, kClassNameText});
    ascii(kRootKey, "root");
    uid(kRootUID, 1);
    ascii(kClassKey, "$class");
    ascii(kGameObjectKey, "gameObject");
    ascii(kMethodNameKey, "methodName");
    ascii(kParameterKey, "parameter");
    ascii(kDataParameterKey, "dataParameter");
    // UIDs index $objects: $null, the packet, the object name, the method name, the payload, the class.
    uid(kClassUID, 5);
    uid(kGameObjectUID, 2);
    uid(kMethodNameUID, 3);
    // The field not in use points to $null. With data the pair is 0 and 4, so reading back yields
    // an empty parameter and hasData set; without it the pair is 4 and 0.
    uid(kParameterUID, packet.hasData ? 0 : 4);
    uid(kDataParameterUID, packet.hasData ? 4 : 0);
    ascii(kClassesKey, "$classes");
    ascii(kClassNameKey, "$classname");
    // The packet's own class goes first, because the reader compares the first entry with the
    // expected name.
    container(kClassList, kMarkerArray, {kClassNameText, kBaseClassName});
    ascii(kClassNameText, kClassName);
    ascii(kBaseClassName, "NSObject");

    // Taken before the table is appended. Every object offset is smaller than this value, so a
    // width that fits it fits all entries.
    const uint64_t tableOffset = out.size();
    const size_t offsetSize = BytesFor(tableOffset);
    for (size_t offset : offsets)
        PutBigEndian(offset, offsetSize, out);
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<uint8_t>(offsetSize));
    // One byte per reference is enough for 32 objects, and the container helper writes its
    // references at exactly that width.
    out.push_back(1);
    PutBigEndian(kArchiveObjectCount, 8, out);
    PutBigEndian(kRoot, 8, out);
    PutBigEndian(tableOffset, 8, out);
    return true;
}

// The packet gets its own copies of texts and bytes, so data may be released once this returns.
bool UnarchiveGameKitPacket(const uint8_t* data, size_t size, GameKitPacket& packet, std::string& error)
{
    ArchiveReader reader(data, size);
    return reader.Read(packet, error);
}

// Builds the archive in a local vector first, so datagram is untouched when anything fails.
bool EncodeScriptDatagram(const GameKitPacket& packet, std::vector<uint8_t>& datagram, std::string& error)
{
    std::vector<uint8_t> archive;
    if (!ArchiveGameKitPacket(packet, archive, error))
        return false;
    // Counts the four type bytes, since DecodePeerDatagram applies the same limit to the whole
    // datagram.
    if (archive.size() + 4 > kMaxPeerDatagram)
    {
        error = "the message is over 64 KiB";
        return false;
    }
    // Only the low byte of the type is stored, so kPeerPacketScript has to stay below 256 for the
    // decoder to recognise it.
    datagram = {0, 0, 0, static_cast<uint8_t>(kPeerPacketScript)};
    datagram.insert(datagram.end(), archive.begin(), archive.end());
    return true;
}

// Sorts a datagram by its leading type and unpacks it only when it is a script message. The error
// text is set when the result is kDropped.
PeerDatagramKind DecodePeerDatagram(const uint8_t* data, size_t size, bool matchPath, GameKitPacket& packet,
                                    std::string& error)
{
    if (size > kMaxPeerDatagram)
    {
        error = "the datagram is over 64 KiB";
        return PeerDatagramKind::kDropped;
    }
    if (size < 4)
    {
        error = "the datagram is shorter than its type";
        return PeerDatagramKind::kDropped;
    }
    // Each byte is widened before shifting, because a byte of 0x80 or more shifted by 24 as a
    // plain int would reach the sign bit.
    const uint32_t type = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3];
    // Voice is recognised on both paths and returned without inspecting its contents or touching
    // packet.
    if (type == kPeerPacketVoice)
        return PeerDatagramKind::kVoice;
    // Off the match path an unfamiliar type is not refused here: the bytes after it are tried as
    // an archive, and the strict reader decides.
    if (matchPath && type != kPeerPacketScript)
    {
        error = "the datagram's type is unknown";
        return PeerDatagramKind::kDropped;
    }
    if (!UnarchiveGameKitPacket(data + 4, size - 4, packet, error))
        return PeerDatagramKind::kDropped;
    return PeerDatagramKind::kScript;
}
} // namespace gameservice
