// The peer packet and its keyed archive: writer and strict reader. Any thread.
#include "External/gameservice/peer/PeerPacket.h"

#include <cstring>
#include <utility>

namespace gameservice
{
namespace
{
const char kMagic[] = "bplist00";
constexpr size_t kMagicSize = 8;
constexpr size_t kTrailerSize = 32;
constexpr int64_t kArchiveVersion = 100000;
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
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size)
    {
        const unsigned char lead = bytes[i];
        uint32_t codePoint;
        size_t length;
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
        if (size - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        if (codePoint >= 0x10000)
        {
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

// One object of the table being written; references are object indices.
struct WriteObject
{
    uint8_t marker;
    int64_t integer = 0;
    std::string text; // UTF-8, for strings
    const std::vector<uint8_t>* data = nullptr;
    std::vector<size_t> refs; // array elements, or dictionary keys then values
};

class ArchiveWriter
{
public:
    size_t String(const std::string& text)
    {
        WriteObject object;
        object.marker = kMarkerASCII;
        object.text = text;
        return Add(std::move(object));
    }
    size_t Integer(int64_t value)
    {
        WriteObject object;
        object.marker = kMarkerInt;
        object.integer = value;
        return Add(std::move(object));
    }
    size_t UID(uint32_t value)
    {
        WriteObject object;
        object.marker = kMarkerUID;
        object.integer = value;
        return Add(std::move(object));
    }
    size_t Data(const std::vector<uint8_t>& bytes)
    {
        WriteObject object;
        object.marker = kMarkerData;
        object.data = &bytes;
        return Add(std::move(object));
    }
    size_t Array(std::vector<size_t> elements)
    {
        WriteObject object;
        object.marker = kMarkerArray;
        object.refs = std::move(elements);
        return Add(std::move(object));
    }
    // Keys are strings written here; values are indices of objects already added or added later.
    size_t Dict(const std::vector<std::pair<std::string, size_t>>& entries)
    {
        std::vector<size_t> keys;
        for (const auto& entry : entries)
            keys.push_back(String(entry.first));
        WriteObject object;
        object.marker = kMarkerDict;
        object.refs = keys;
        for (const auto& entry : entries)
            object.refs.push_back(entry.second);
        return Add(std::move(object));
    }
    bool Write(size_t top, std::vector<uint8_t>& out, std::string& error)
    {
        out.assign(kMagic, kMagic + kMagicSize);
        const size_t refSize = m_Objects.size() < 0x100 ? 1 : 2;
        std::vector<uint64_t> offsets;
        for (const WriteObject& object : m_Objects)
        {
            offsets.push_back(out.size());
            if (!WriteOne(object, refSize, out, error))
                return false;
        }
        const uint64_t tableOffset = out.size();
        const size_t offsetSize = BytesFor(tableOffset);
        for (uint64_t offset : offsets)
            PutBigEndian(offset, offsetSize, out);
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<uint8_t>(offsetSize));
        out.push_back(static_cast<uint8_t>(refSize));
        PutBigEndian(m_Objects.size(), 8, out);
        PutBigEndian(top, 8, out);
        PutBigEndian(tableOffset, 8, out);
        return true;
    }

private:
    size_t Add(WriteObject object)
    {
        m_Objects.push_back(std::move(object));
        return m_Objects.size() - 1;
    }

    static size_t BytesFor(uint64_t value)
    {
        return value < 0x100 ? 1 : value < 0x10000 ? 2 : value < 0x100000000ull ? 4 : 8;
    }

    static void PutBigEndian(uint64_t value, size_t size, std::vector<uint8_t>& out)
    {
        for (size_t i = size; i-- > 0;)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    static void PutMarker(uint8_t type, size_t count, std::vector<uint8_t>& out)
    {
        if (count < 15)
        {
            out.push_back(static_cast<uint8_t>(type | count));
            return;
        }
        out.push_back(static_cast<uint8_t>(type | 0x0F));
        const size_t size = BytesFor(count);
        out.push_back(static_cast<uint8_t>(kMarkerInt | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
        PutBigEndian(count, size, out);
    }

    static bool WriteOne(const WriteObject& object, size_t refSize, std::vector<uint8_t>& out, std::string& error)
    {
        switch (object.marker)
        {
        case kMarkerNull:
            out.push_back(kMarkerNull);
            return true;
        case kMarkerInt:
            // Non-negative values in the fewest of 1, 2, 4 bytes; anything else in 8.
            if (object.integer >= 0 && object.integer < 0x100000000ll)
            {
                const size_t size = BytesFor(static_cast<uint64_t>(object.integer));
                out.push_back(static_cast<uint8_t>(kMarkerInt | (size == 1 ? 0 : size == 2 ? 1 : 2)));
                PutBigEndian(static_cast<uint64_t>(object.integer), size, out);
            }
            else
            {
                out.push_back(kMarkerInt | 3);
                PutBigEndian(static_cast<uint64_t>(object.integer), 8, out);
            }
            return true;
        case kMarkerUID:
        {
            const size_t size = BytesFor(static_cast<uint64_t>(object.integer));
            out.push_back(static_cast<uint8_t>(kMarkerUID | (size - 1)));
            PutBigEndian(static_cast<uint64_t>(object.integer), size, out);
            return true;
        }
        case kMarkerData:
            PutMarker(kMarkerData, object.data->size(), out);
            out.insert(out.end(), object.data->begin(), object.data->end());
            return true;
        case kMarkerASCII:
        {
            bool ascii = true;
            for (char c : object.text)
                ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            if (ascii)
            {
                PutMarker(kMarkerASCII, object.text.size(), out);
                out.insert(out.end(), object.text.begin(), object.text.end());
                return true;
            }
            std::vector<uint16_t> units;
            if (!AppendUTF16(object.text, units))
            {
                error = "a text is not valid UTF-8";
                return false;
            }
            PutMarker(kMarkerUTF16, units.size(), out);
            for (uint16_t unit : units)
                PutBigEndian(unit, 2, out);
            return true;
        }
        case kMarkerArray:
            PutMarker(kMarkerArray, object.refs.size(), out);
            for (size_t ref : object.refs)
                PutBigEndian(ref, refSize, out);
            return true;
        case kMarkerDict:
            PutMarker(kMarkerDict, object.refs.size() / 2, out);
            for (size_t ref : object.refs)
                PutBigEndian(ref, refSize, out);
            return true;
        default:
            error = "an object type the archive does not write";
            return false;
        }
    }

    std::vector<WriteObject> m_Objects;
};

// ---- Reader

enum class Kind
{
    kNull,
    kInt,
    kData,
    kString,
    kUID,
    kArray,
    kDict,
};

struct ReadObject
{
    Kind kind = Kind::kNull;
    int64_t integer = 0;      // kInt, kUID
    size_t dataOffset = 0;    // kData: where the bytes start
    size_t dataSize = 0;      // kData
    std::string text;         // kString, as UTF-8
    std::vector<size_t> refs; // kArray: elements; kDict: keys then values
};

class ArchiveReader
{
public:
    ArchiveReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    bool Read(GameKitPacket& packet, std::string& error)
    {
        return ReadTable(error) && CheckAcyclic(error) && ReadPacket(packet, error);
    }

private:
    bool Fail(std::string& error, const char* why)
    {
        error = why;
        return false;
    }

    uint64_t BigEndian(size_t offset, size_t size) const
    {
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value = (value << 8) | m_Data[offset + i];
        return value;
    }

    bool ReadTable(std::string& error)
    {
        if (m_Size > kMaxPeerDatagram)
            return Fail(error, "the archive is over 64 KiB");
        if (m_Size < kMagicSize + kTrailerSize || std::memcmp(m_Data, kMagic, kMagicSize) != 0)
            return Fail(error, "not a binary property list");
        const size_t trailer = m_Size - kTrailerSize;
        const size_t offsetSize = m_Data[trailer + 6];
        m_RefSize = m_Data[trailer + 7];
        const uint64_t objectCount = BigEndian(trailer + 8, 8);
        m_Top = BigEndian(trailer + 16, 8);
        const uint64_t tableOffset = BigEndian(trailer + 24, 8);
        const auto validSize = [](size_t size) { return size == 1 || size == 2 || size == 4 || size == 8; };
        if (!validSize(offsetSize) || !validSize(m_RefSize))
            return Fail(error, "the trailer's integer sizes are out of bounds");
        // Every object takes at least one byte, so the count cannot pass the size.
        if (objectCount == 0 || objectCount > m_Size || m_Top >= objectCount)
            return Fail(error, "the trailer's object count or top object is out of bounds");
        if (tableOffset < kMagicSize || tableOffset > trailer || (trailer - tableOffset) / offsetSize < objectCount)
            return Fail(error, "the offset table is out of bounds");
        m_TableOffset = static_cast<size_t>(tableOffset);
        m_Objects.resize(static_cast<size_t>(objectCount));
        for (size_t i = 0; i < m_Objects.size(); ++i)
        {
            const uint64_t offset = BigEndian(m_TableOffset + i * offsetSize, offsetSize);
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
        count = marker & 0x0F;
        if (count != 0x0F)
            return true;
        if (position >= m_TableOffset || (m_Data[position] & 0xF0) != kMarkerInt || (m_Data[position] & 0x0F) > 3)
            return Fail(error, "a count is not an integer");
        const size_t size = size_t(1) << (m_Data[position] & 0x0F);
        if (m_TableOffset - position - 1 < size)
            return Fail(error, "a count is out of bounds");
        count = BigEndian(position + 1, size);
        position += 1 + size;
        return true;
    }

    bool ReadObjectAt(size_t position, ReadObject& object, std::string& error)
    {
        const uint8_t marker = m_Data[position++];
        const size_t left = m_TableOffset - position;
        uint64_t count = 0;
        switch (marker & 0xF0)
        {
        case kMarkerNull:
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
            object.dataOffset = position;
            object.dataSize = static_cast<size_t>(count);
            return true;
        case kMarkerASCII:
            if (!ReadCount(position, marker, count, error))
                return false;
            if (count > m_TableOffset - position)
                return Fail(error, "a text length is out of bounds");
            object.kind = Kind::kString;
            for (size_t i = 0; i < count; ++i)
            {
                const uint8_t c = m_Data[position + i];
                if (c == 0 || c >= 0x80)
                    return Fail(error, c == 0 ? "a text holds a NUL" : "an ASCII text holds a byte above 127");
                object.text += static_cast<char>(c);
            }
            return true;
        case kMarkerUTF16:
        {
            if (!ReadCount(position, marker, count, error))
                return false;
            if (count > (m_TableOffset - position) / 2)
                return Fail(error, "a text length is out of bounds");
            object.kind = Kind::kString;
            for (size_t i = 0; i < count; ++i)
            {
                uint32_t unit = static_cast<uint32_t>(BigEndian(position + 2 * i, 2));
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    return Fail(error, "a text holds an unpaired surrogate");
                if (unit >= 0xD800 && unit <= 0xDBFF)
                {
                    const uint32_t low = i + 1 < count ? static_cast<uint32_t>(BigEndian(position + 2 * i + 2, 2)) : 0;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return Fail(error, "a text holds an unpaired surrogate");
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
                if (unit == 0)
                    return Fail(error, "a text holds a NUL");
                AppendUTF8(unit, object.text);
            }
            return true;
        }
        case kMarkerArray:
        case kMarkerDict:
        {
            if (!ReadCount(position, marker, count, error))
                return false;
            const bool dict = (marker & 0xF0) == kMarkerDict;
            const uint64_t refs = dict ? count * 2 : count;
            if (count > m_TableOffset || refs > (m_TableOffset - position) / m_RefSize)
                return Fail(error, "an element count is out of bounds");
            object.kind = dict ? Kind::kDict : Kind::kArray;
            object.refs.resize(static_cast<size_t>(refs));
            for (size_t i = 0; i < object.refs.size(); ++i)
            {
                const uint64_t ref = BigEndian(position + i * m_RefSize, m_RefSize);
                if (ref >= m_Objects.size())
                    return Fail(error, "an object reference is out of bounds");
                object.refs[i] = static_cast<size_t>(ref);
            }
            return true;
        }
        default:
            return Fail(error, "an object type the packet does not hold");
        }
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
        std::vector<uint8_t> state(m_Objects.size(), kUnseen);
        std::vector<std::pair<size_t, size_t>> stack; // (object, next reference to follow)
        stack.emplace_back(static_cast<size_t>(m_Top), 0);
        state[static_cast<size_t>(m_Top)] = kOnPath;
        while (!stack.empty())
        {
            auto& [index, next] = stack.back();
            const std::vector<size_t>& refs = m_Objects[index].refs;
            if (next == refs.size())
            {
                state[index] = kDone;
                stack.pop_back();
                continue;
            }
            const size_t child = refs[next++];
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

    // The value of the dictionary's key, or nullptr when it has none. False on a key that is not
    // a text, a key given twice or a key outside `allowed`.
    bool DictEntries(const ReadObject& dict, const std::vector<const char*>& allowed,
                     std::vector<const ReadObject*>& values, std::string& error)
    {
        values.assign(allowed.size(), nullptr);
        const size_t count = dict.refs.size() / 2;
        for (size_t i = 0; i < count; ++i)
        {
            const ReadObject& key = m_Objects[dict.refs[i]];
            if (key.kind != Kind::kString)
                return Fail(error, "a dictionary key is not a text");
            size_t slot = 0;
            while (slot < allowed.size() && key.text != allowed[slot])
                ++slot;
            if (slot == allowed.size())
                return Fail(error, "a dictionary holds a key the packet does not have");
            if (values[slot] != nullptr)
                return Fail(error, "a dictionary holds a key twice");
            values[slot] = &m_Objects[dict.refs[count + i]];
        }
        return true;
    }

    // The archive's object that a UID value names; nullptr for the null object.
    bool Resolve(const ReadObject* uid, const ReadObject*& object, std::string& error)
    {
        object = nullptr;
        if (uid == nullptr)
            return true; // a missing key is a null value
        if (uid->kind != Kind::kUID)
            return Fail(error, "a value is not a UID");
        if (uid->integer < 0 || static_cast<uint64_t>(uid->integer) >= m_ArchiveObjects->refs.size())
            return Fail(error, "a UID is out of bounds");
        if (uid->integer != 0)
            object = &m_Objects[m_ArchiveObjects->refs[static_cast<size_t>(uid->integer)]];
        return true;
    }

    bool ReadText(const ReadObject* uid, std::string& text, std::string& error)
    {
        const ReadObject* object;
        if (!Resolve(uid, object, error))
            return false;
        if (object != nullptr && object->kind != Kind::kString)
            return Fail(error, "a text field holds another type");
        text = object != nullptr ? object->text : std::string();
        return true;
    }

    bool ReadPacket(GameKitPacket& packet, std::string& error)
    {
        const ReadObject& top = m_Objects[static_cast<size_t>(m_Top)];
        std::vector<const ReadObject*> archive;
        if (top.kind != Kind::kDict)
            return Fail(error, "the top object is not a dictionary");
        if (!DictEntries(top, {"$archiver", "$version", "$top", "$objects"}, archive, error))
            return false;
        if (archive[0] == nullptr || archive[0]->kind != Kind::kString || archive[0]->text != "NSKeyedArchiver")
            return Fail(error, "not a keyed archive");
        if (archive[1] == nullptr || archive[1]->kind != Kind::kInt || archive[1]->integer != kArchiveVersion)
            return Fail(error, "not a keyed archive of version 100000");
        if (archive[3] == nullptr || archive[3]->kind != Kind::kArray || archive[3]->refs.empty())
            return Fail(error, "the archive has no objects");
        m_ArchiveObjects = archive[3];
        const ReadObject& null = m_Objects[m_ArchiveObjects->refs[0]];
        if (null.kind != Kind::kString || null.text != "$null")
            return Fail(error, "the archive's first object is not $null");
        std::vector<const ReadObject*> roots;
        if (archive[2] == nullptr || archive[2]->kind != Kind::kDict)
            return Fail(error, "the archive has no $top dictionary");
        if (!DictEntries(*archive[2], {"root"}, roots, error))
            return false;
        const ReadObject* root;
        if (!Resolve(roots[0], root, error))
            return false;
        if (root == nullptr || root->kind != Kind::kDict)
            return Fail(error, "the root object is not an archived object");

        std::vector<const ReadObject*> fields;
        if (!DictEntries(*root, {"$class", "gameObject", "methodName", "parameter", "dataParameter"}, fields, error))
            return false;
        const ReadObject* classObject;
        if (!Resolve(fields[0], classObject, error))
            return false;
        std::vector<const ReadObject*> classFields;
        if (classObject == nullptr || classObject->kind != Kind::kDict)
            return Fail(error, "the root object has no class");
        if (!DictEntries(*classObject, {"$classname", "$classes"}, classFields, error))
            return false;
        if (classFields[0] == nullptr || classFields[0]->kind != Kind::kString || classFields[0]->text != kClassName)
            return Fail(error, "the root object is of another class");
        if (classFields[1] == nullptr || classFields[1]->kind != Kind::kArray || classFields[1]->refs.empty())
            return Fail(error, "the class has no class list");
        for (size_t ref : classFields[1]->refs)
        {
            if (m_Objects[ref].kind != Kind::kString)
                return Fail(error, "the class list holds another type");
        }
        if (m_Objects[classFields[1]->refs[0]].text != kClassName)
            return Fail(error, "the root object is of another class");

        if (!ReadText(fields[1], packet.gameObject, error) || !ReadText(fields[2], packet.methodName, error) ||
            !ReadText(fields[3], packet.parameter, error))
            return false;
        const ReadObject* data;
        if (!Resolve(fields[4], data, error))
            return false;
        if (data != nullptr && data->kind != Kind::kData)
            return Fail(error, "the byte field holds another type");
        packet.hasData = data != nullptr;
        packet.dataParameter.clear();
        if (data != nullptr)
            packet.dataParameter.assign(m_Data + data->dataOffset, m_Data + data->dataOffset + data->dataSize);
        return true;
    }

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_RefSize = 1;
    size_t m_TableOffset = 0;
    uint64_t m_Top = 0;
    std::vector<ReadObject> m_Objects;
    const ReadObject* m_ArchiveObjects = nullptr; // the $objects array
};
} // namespace

bool IsValidUTF8(const char* text, size_t size)
{
    std::vector<uint16_t> units;
    return AppendUTF16(std::string(text, size), units);
}

bool ArchiveGameKitPacket(const GameKitPacket& packet, std::vector<uint8_t>& archive, std::string& error)
{
    // $objects: $null, the packet, its texts and data, its class. UIDs index this array.
    ArchiveWriter writer;
    std::vector<size_t> objects;
    objects.push_back(writer.String("$null"));
    objects.push_back(0); // the packet, set once written
    const auto addObject = [&](size_t index)
    {
        objects.push_back(index);
        return static_cast<uint32_t>(objects.size() - 1);
    };
    const uint32_t gameObject = addObject(writer.String(packet.gameObject));
    const uint32_t methodName = addObject(writer.String(packet.methodName));
    const uint32_t parameter = packet.hasData ? 0 : addObject(writer.String(packet.parameter));
    const uint32_t data = packet.hasData ? addObject(writer.Data(packet.dataParameter)) : 0;
    const size_t classList = writer.Array({writer.String(kClassName), writer.String("NSObject")});
    const uint32_t classObject =
        addObject(writer.Dict({{"$classes", classList}, {"$classname", writer.String(kClassName)}}));
    const size_t packetObject = writer.Dict({{"$class", writer.UID(classObject)},
                                             {"dataParameter", writer.UID(data)},
                                             {"gameObject", writer.UID(gameObject)},
                                             {"methodName", writer.UID(methodName)},
                                             {"parameter", writer.UID(parameter)}});
    objects[1] = packetObject;
    const size_t objectArray = writer.Array(objects);
    const size_t top = writer.Dict({{"root", writer.UID(1)}});
    const size_t root = writer.Dict({{"$archiver", writer.String("NSKeyedArchiver")},
                                     {"$objects", objectArray},
                                     {"$top", top},
                                     {"$version", writer.Integer(kArchiveVersion)}});
    return writer.Write(root, archive, error);
}

bool UnarchiveGameKitPacket(const uint8_t* data, size_t size, GameKitPacket& packet, std::string& error)
{
    ArchiveReader reader(data, size);
    return reader.Read(packet, error);
}

bool EncodeScriptDatagram(const GameKitPacket& packet, std::vector<uint8_t>& datagram, std::string& error)
{
    std::vector<uint8_t> archive;
    if (!ArchiveGameKitPacket(packet, archive, error))
        return false;
    if (archive.size() + 4 > kMaxPeerDatagram)
    {
        error = "the message is over 64 KiB";
        return false;
    }
    datagram = {0, 0, 0, static_cast<uint8_t>(kPeerPacketScript)};
    datagram.insert(datagram.end(), archive.begin(), archive.end());
    return true;
}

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
    const uint32_t type = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3];
    if (type == kPeerPacketVoice)
        return PeerDatagramKind::kVoice;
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
