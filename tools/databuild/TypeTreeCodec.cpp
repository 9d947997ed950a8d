// Encoding and decoding objects through their type trees. See TypeTreeCodec.h for the JSON form.
#include "tools/databuild/TypeTreeCodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using json = nlohmann::ordered_json;

namespace
{
// Decides which JSON values a leaf accepts and how its bits are read back. The width is kept
// apart, in BasicType::m_Size, so one kind serves several sizes.
enum BasicKind
{
    kBasicBool,
    kBasicSigned,
    kBasicUnsigned,
    kBasicFloat,
    kBasicDouble,
};

// One row of the table below: the type name as it stands in a type tree, its size in bytes and its
// kind.
struct BasicType
{
    const char* m_Name;
    int m_Size;
    BasicKind m_Kind;
};

// The leaf types of the serialized encoding. "char" stands alone only outside strings; it is
// taken as a byte value.
const BasicType kBasicTypes[] = {
    {"bool", 1, kBasicBool},     {"UInt8", 1, kBasicUnsigned},  {"char", 1, kBasicUnsigned},
    {"SInt16", 2, kBasicSigned}, {"UInt16", 2, kBasicUnsigned}, {"SInt32", 4, kBasicSigned},
    {"int", 4, kBasicSigned},    {"UInt32", 4, kBasicUnsigned}, {"unsigned int", 4, kBasicUnsigned},
    {"float", 4, kBasicFloat},   {"double", 8, kBasicDouble},
};

// Returns a pointer into the static table, or null for an unknown name. Callers that use the
// result unchecked do so after Classify has returned kNodeBasic, which guarantees a match.
const BasicType* FindBasicType(const std::string& name)
{
    for (const BasicType& type : kBasicTypes)
    {
        if (name == type.m_Name)
            return &type;
    }
    return nullptr;
}

// The shapes a type tree node can have on disk. MinimumSize, ZeroValue, Encoder and Decoder each
// switch over these, so a new kind needs a case in all four.
enum NodeKind
{
    kNodeBasic,
    kNodeString,
    kNodeContainer, // a node holding one "Array": vector, map, ...
    kNodeArray,     // the "Array" itself: "size", then the "data" element template
    kNodeTypeless,
    kNodeReference,
    kNodeStruct,
    kNodeUnsupported,
};

// A text shorter than the prefix compares unequal, so no length test is needed first.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Works out a node's shape from its array flag, type name and child count. The order of the tests
// matters: strings and references would also match the more general container and struct tests
// further down.
NodeKind Classify(const TypeTree& node)
{
    const size_t childCount = node.m_Children.size();
    if (node.m_IsArray)
    {
        // An array has a size and an element template; ArrayElement relies on both being there.
        if (childCount != 2)
            return kNodeUnsupported;
        return node.m_Type == "TypelessData" ? kNodeTypeless : kNodeArray;
    }
    // Must come before the container test, because a string also has a single array child.
    if (node.m_Type == "string" && childCount == 1 && node.m_Children.front().m_IsArray)
        return kNodeString;
    // A reference has two children like a small struct, but goes through the ReferenceCodec
    // instead of being written field by field.
    if (StartsWith(node.m_Type, "PPtr<") && node.m_Type.back() == '>' && childCount == 2)
        return kNodeReference;
    if (childCount == 1 && node.m_Children.front().m_IsArray)
        return kNodeContainer;
    if (childCount == 0)
    {
        // A childless node with a name outside the table is unsupported if it claims bytes, since
        // their meaning is unknown.
        if (FindBasicType(node.m_Type))
            return kNodeBasic;
        // A structure without fields (a class that transfers nothing) has no bytes.
        return node.m_ByteSize > 0 ? kNodeUnsupported : kNodeStruct;
    }
    return kNodeStruct;
}

// For nodes Classify calls an array or typeless data, and for the array child of a string or
// container.
const TypeTree& ArrayElement(const TypeTree& arrayNode)
{
    return arrayNode.m_Children.back(); // "size" comes first
}

// For "PPtr<Texture2D>", 15 characters long, this takes 9 characters from position 5: "Texture2D".
std::string ReferencedClass(const TypeTree& node)
{
    return node.m_Type.substr(5, node.m_Type.size() - 6); // inside "PPtr<" ... ">"
}

// The fewest bytes one value of the node takes: bounds element counts read from a file.
size_t MinimumSize(const TypeTree& node)
{
    switch (Classify(node))
    {
    case kNodeBasic:
        return static_cast<size_t>(FindBasicType(node.m_Type)->m_Size);
    case kNodeString:
    case kNodeContainer:
    case kNodeArray:
    case kNodeTypeless:
        // The 32-bit count alone, as the contents may be empty.
        return 4;
    case kNodeReference:
        // The two 32-bit numbers, file ID and path ID.
        return 8;
    case kNodeStruct:
    {
        // Alignment padding is left out, so the sum stays a lower bound.
        size_t total = 0;
        for (const TypeTree& child : node.m_Children)
            total += MinimumSize(child);
        return total;
    }
    case kNodeUnsupported:
        break;
    }
    // A zero makes GetCount use its fixed limit in place of a division.
    return 0;
}

// The value a field gets when neither the input nor the defaults give one. It has the form Encoder
// accepts for that node; structs are filled recursively, with their fields in tree order.
json ZeroValue(const TypeTree& node)
{
    switch (Classify(node))
    {
    case kNodeBasic:
    {
        const BasicType* type = FindBasicType(node.m_Type);
        if (type->m_Kind == kBasicBool)
            return false;
        if (type->m_Kind == kBasicFloat || type->m_Kind == kBasicDouble)
            return 0.0;
        return 0;
    }
    case kNodeString:
    case kNodeTypeless:
        return "";
    case kNodeContainer:
    case kNodeArray:
        return json::array();
    case kNodeReference:
        // A reference's zero is JSON null, which the ReferenceCodec is then asked to encode.
        return nullptr;
    case kNodeStruct:
    {
        json fields = json::object();
        for (const TypeTree& child : node.m_Children)
            fields[child.m_Name] = ZeroValue(child);
        return fields;
    }
    case kNodeUnsupported:
        break;
    }
    return nullptr;
}

// Field path of an error, built while walking: "m_Axes[2].name"; keeps the first error.
class FieldPath
{
public:
    // Records the problem at the current path unless an error is already kept; always false.
    bool Fail(const std::string& problem)
    {
        // At the root there is no path, so the problem stands alone. Deeper down it reads like
        // "m_Axes[2].name: expected a string ...".
        if (m_Error.empty())
            m_Error = Text().empty() ? problem : Text() + ": " + problem;
        return false;
    }
    const std::string& GetError() const { return m_Error; }

    // The dot belongs to the part itself, so one Pop removes both. An index gets no dot, which
    // yields "m_Axes[2]" and not "m_Axes.[2]".
    void PushField(const std::string& name) { m_Parts.push_back(m_Parts.empty() ? name : "." + name); }
    void PushIndex(size_t index) { m_Parts.push_back("[" + std::to_string(index) + "]"); }
    // Called after success only. A failing walk returns at once and leaves its parts in place.
    void Pop() { m_Parts.pop_back(); }
    std::string Text() const
    {
        std::string text;
        for (const std::string& part : m_Parts)
            text += part;
        return text;
    }

private:
    std::vector<std::string> m_Parts;
    std::string m_Error;
};

// Turns a value into short text for a message. The replace handler keeps dump from throwing on a
// string that is not valid UTF-8.
std::string Describe(const json& value)
{
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // Longer text is cut to 37 characters and three dots, 40 in all. The cut counts bytes.
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

// Walks the type tree and a JSON value side by side and appends the bytes to the caller's vector.
// The tree decides the order and widths; the value supplies the contents. Each step returns false
// on the first problem, whose text and field path stay in m_Path.
class Encoder
{
public:
    Encoder(ReferenceCodec& references, std::vector<uint8_t>& out)
        : m_References(references), m_Out(out), m_Start(out.size())
    {
    }

    // The entry point for the root and, by recursion, for each field and element. `defaults` has a
    // use for structs alone, where it stands in for missing fields.
    bool Encode(const TypeTree& node, const json& value, const json* defaults)
    {
        if (!EncodeValue(node, value, defaults))
            return false;
        // Padding comes after the whole value, so the next field starts on a 4-byte boundary.
        if (node.m_MetaFlag & kMetaFlagAlignAfter)
            Align();
        return true;
    }

    const std::string& GetError() const { return m_Path.GetError(); }

private:
    bool Fail(const std::string& problem) { return m_Path.Fail(problem); }

    bool WrongType(const TypeTree& node, const char* expected, const json& value)
    {
        return Fail(std::string("expected ") + expected + " (" + node.m_Type + "), got " + Describe(value));
    }

    // Counts from the object's first byte, not the vector's. If the object began at 10 and the
    // vector is 13 long, one zero is added, giving 14.
    void Align()
    {
        while ((m_Out.size() - m_Start) % 4 != 0)
            m_Out.push_back(0);
    }

    // Writes the low `size` bytes, lowest first, and drops the rest. A signed -2 stored in two
    // bytes becomes FE FF.
    void Put(uint64_t bits, int size)
    {
        for (int i = 0; i < size; ++i)
            m_Out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }

    // The count is stored as a signed 32-bit number, which Decoder rejects when negative, so
    // larger sizes are refused here.
    bool PutCount(size_t count)
    {
        if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            return Fail("too many elements");
        Put(count, 4);
        return true;
    }

    bool EncodeValue(const TypeTree& node, const json& value, const json* defaults)
    {
        switch (Classify(node))
        {
        case kNodeBasic:
            return EncodeBasic(node, *FindBasicType(node.m_Type), value);
        case kNodeString:
        {
            if (!value.is_string())
                return WrongType(node, "a string", value);
            const std::string& text = value.get_ref<const std::string&>();
            if (!PutCount(text.size()))
                return false;
            m_Out.insert(m_Out.end(), text.begin(), text.end());
            // The align flag may sit on the inner array as well as on the string node. The array
            // is not passed through Encode, so its flag is handled here; if Encode then aligns
            // again, it adds nothing.
            if (node.m_Children.front().m_MetaFlag & kMetaFlagAlignAfter)
                Align();
            return true;
        }
        case kNodeTypeless:
            return EncodeTypeless(node, value);
        case kNodeContainer:
        {
            const TypeTree& arrayNode = node.m_Children.front();
            // Calls EncodeArray directly and not Encode, which is why the array's own flag has to
            // be tested below.
            if (!EncodeArray(arrayNode, value))
                return false;
            if (arrayNode.m_MetaFlag & kMetaFlagAlignAfter)
                Align();
            return true;
        }
        case kNodeArray:
            return EncodeArray(node, value);
        case kNodeReference:
        {
            int32_t fileID = 0, pathID = 0;
            std::string problem;
            // The codec turns the JSON form into the two numbers and gets the class the field
            // expects; its problem text is reported under the current field path.
            if (!m_References.Encode(value, ReferencedClass(node), fileID, pathID, problem))
                return Fail(problem);
            Put(static_cast<uint32_t>(fileID), 4);
            Put(static_cast<uint32_t>(pathID), 4);
            return true;
        }
        case kNodeStruct:
            return EncodeStruct(node, value, defaults);
        case kNodeUnsupported:
            break;
        }
        return Fail("the type \"" + node.m_Type + "\" has no known encoding");
    }

    // Writes one leaf after checking the JSON type and range. Nothing is rounded or clamped to
    // make an integer fit: 3.0 or 300 for a UInt8 is an error.
    bool EncodeBasic(const TypeTree& node, const BasicType& type, const json& value)
    {
        switch (type.m_Kind)
        {
        case kBasicBool:
            if (!value.is_boolean())
                return WrongType(node, "true or false", value);
            Put(value.get<bool>() ? 1 : 0, 1);
            return true;
        case kBasicFloat:
        case kBasicDouble:
        {
            // JSON has no literals for NaN and the infinities, so they travel as the strings
            // FloatToJson and DoubleToJson produce.
            double number = 0;
            if (value.is_number())
                number = value.get<double>();
            else if (value == "NaN")
                number = std::numeric_limits<double>::quiet_NaN();
            else if (value == "Infinity")
                number = std::numeric_limits<double>::infinity();
            else if (value == "-Infinity")
                number = -std::numeric_limits<double>::infinity();
            else
                return WrongType(node, "a number", value);
            if (type.m_Kind == kBasicDouble)
            {
                uint64_t bits;
                std::memcpy(&bits, &number, 8);
                Put(bits, 8);
                return true;
            }
            const float single = static_cast<float>(number);
            // 1e39 is finite as a double but overflows a float, so it is refused. An explicit
            // "Infinity" passes, because the number itself is not finite.
            if (std::isfinite(number) && !std::isfinite(single))
                return Fail("the number " + Describe(value) + " is out of the range of a float");
            uint32_t bits;
            std::memcpy(&bits, &single, 4);
            Put(bits, 4);
            return true;
        }
        case kBasicSigned:
        case kBasicUnsigned:
            break;
        }
        // Integers: the range of the type; a byte-sized "char" accepts either signedness.
        const int bitCount = type.m_Size * 8;
        int64_t low = 0;
        // Integer types in the table have at most 32 bits, so the shift stays below 64. A UInt8
        // gets 0 to 255; a SInt16 gets -32768 to 32767 below.
        uint64_t high = (uint64_t(1) << bitCount) - 1;
        if (type.m_Kind == kBasicSigned)
        {
            low = -(int64_t(1) << (bitCount - 1));
            high = (uint64_t(1) << (bitCount - 1)) - 1;
        }
        else if (node.m_Type == "char")
        {
            // The upper bound stays 255. A char of -1 is stored as FF and reads back as 255.
            low = -128;
        }
        bool inRange = false;
        uint64_t bits = 0;
        // Has to be tested first: is_number_integer is also true for unsigned values, and one
        // above the signed 64-bit range would come out negative there.
        if (value.is_number_unsigned())
        {
            bits = value.get<uint64_t>();
            inRange = bits <= high;
        }
        else if (value.is_number_integer())
        {
            const int64_t number = value.get<int64_t>();
            bits = static_cast<uint64_t>(number);
            // A negative number is settled by the lower bound; the cast to unsigned is made for
            // numbers of 0 and up, where it keeps the value.
            inRange = number >= low && (number < 0 || static_cast<uint64_t>(number) <= high);
        }
        if (!inRange)
        {
            const std::string expected = "an integer from " + std::to_string(low) + " to " + std::to_string(high);
            return WrongType(node, expected.c_str(), value);
        }
        Put(bits, type.m_Size);
        return true;
    }

    // Raw data as hex text: a count of bytes, then the bytes. Either letter case is accepted,
    // while BytesToHex writes lower case.
    bool EncodeTypeless(const TypeTree& node, const json& value)
    {
        if (!value.is_string() || value.get_ref<const std::string&>().size() % 2 != 0)
            return WrongType(node, "a string of hex digit pairs", value);
        const std::string& hex = value.get_ref<const std::string&>();
        // The count is in bytes, half the number of digits.
        if (!PutCount(hex.size() / 2))
            return false;
        for (size_t i = 0; i < hex.size(); i += 2)
        {
            int byte = 0;
            for (size_t j = i; j < i + 2; ++j)
            {
                const char c = hex[j];
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0)
                    return WrongType(node, "a string of hex digit pairs", value);
                // The first digit is the high one: "3f" gives 3 * 16 + 15 = 63.
                byte = byte * 16 + digit;
            }
            m_Out.push_back(static_cast<uint8_t>(byte));
        }
        return true;
    }

    // Writes the count and then each element in turn. The size node is not visited; the count
    // stands for it.
    bool EncodeArray(const TypeTree& arrayNode, const json& value)
    {
        // Names the father's type in the message, since that is the field's declared type; an
        // array without a father names itself.
        if (!value.is_array())
            return WrongType(arrayNode.m_Father ? *arrayNode.m_Father : arrayNode, "an array", value);
        if (!PutCount(value.size()))
            return false;
        const TypeTree& element = ArrayElement(arrayNode);
        for (size_t i = 0; i < value.size(); ++i)
        {
            m_Path.PushIndex(i);
            // Elements get no defaults, so a field missing from a struct inside an array becomes
            // zero. An element's own align flag pads after each element.
            if (!Encode(element, value[i], nullptr))
                return false;
            m_Path.Pop();
        }
        return true;
    }

    // Writes the struct's fields in tree order, whatever order the JSON has them in. A missing
    // field comes from `defaults`, or failing that is zero.
    bool EncodeStruct(const TypeTree& node, const json& value, const json* defaults)
    {
        if (!value.is_object())
            return WrongType(node, "an object", value);
        // Without this check a misspelt field would be dropped silently and its default written
        // instead. It runs before any of this struct's bytes are written.
        for (json::const_iterator it = value.begin(); it != value.end(); ++it)
        {
            bool known = false;
            for (const TypeTree& child : node.m_Children)
                known = known || child.m_Name == it.key();
            if (!known)
                return Fail("unknown field \"" + it.key() + "\" in " + node.m_Type);
        }
        for (const TypeTree& child : node.m_Children)
        {
            // Looked up even when the field is given, because a nested struct may be given in part
            // and then needs defaults for the rest.
            const json* childDefaults = nullptr;
            if (defaults && defaults->is_object())
            {
                json::const_iterator found = defaults->find(child.m_Name);
                if (found != defaults->end())
                    childDefaults = &*found;
            }
            json::const_iterator given = value.find(child.m_Name);
            m_Path.PushField(child.m_Name);
            // Given values win and take the defaults along for their own gaps. A default used as
            // the whole value has none behind it, so gaps in it become zeros.
            bool ok;
            if (given != value.end())
                ok = Encode(child, *given, childDefaults);
            else if (childDefaults)
                ok = Encode(child, *childDefaults, nullptr);
            else
                ok = Encode(child, ZeroValue(child), nullptr);
            if (!ok)
                return false;
            m_Path.Pop();
        }
        return true;
    }

    ReferenceCodec& m_References;
    std::vector<uint8_t>& m_Out;
    // Length of the output when this object began; Align measures from here.
    size_t m_Start;
    FieldPath m_Path;
};

// The shortest decimal that reads back as the same float, so that dumps stay readable.
json FloatToJson(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char text[32];
    // Nine significant digits identify any float, so the loop finds a match by then. For 0.1f the
    // first try, "0.1", already reads back the same, and the dump shows 0.1 instead of
    // 0.10000000149.
    for (int precision = 1; precision <= 9; ++precision)
    {
        std::snprintf(text, sizeof(text), "%.*g", precision, static_cast<double>(value));
        const double shortest = std::strtod(text, nullptr);
        const float back = static_cast<float>(shortest);
        // Compares bits and not values, so that -0.0 is not taken for 0.0.
        if (std::memcmp(&back, &value, 4) == 0)
            return shortest;
    }
    return static_cast<double>(value);
}

json DoubleToJson(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

// The reverse of Encoder: walks the tree over a borrowed block of bytes and builds the JSON value.
// Take is the one place that advances m_Position, after checking the bytes left, so the position
// cannot pass the end.
class Decoder
{
public:
    Decoder(ReferenceCodec& references, const uint8_t* bytes, size_t size)
        : m_References(references), m_Bytes(bytes), m_Size(size), m_Position(0)
    {
    }

    // Reads a value and then its padding, mirroring Encoder::Encode. Does not require the bytes to
    // be used up; the caller adds Finish for that.
    bool Decode(const TypeTree& node, json& value)
    {
        if (!DecodeValue(node, value))
            return false;
        if (node.m_MetaFlag & kMetaFlagAlignAfter)
            return Align();
        return true;
    }

    // The root's fields one at a time, keeping each that decodes whole; `decodedSize` is where
    // the first that does not (or the unread rest) begins.
    bool DecodeFieldsPartially(const TypeTree& root, json& value, size_t& decodedSize)
    {
        value = json::object();
        decodedSize = 0;
        if (Classify(root) != kNodeStruct)
            return Fail("the type \"" + root.m_Type + "\" has no known encoding");
        for (const TypeTree& child : root.m_Children)
        {
            m_Path.PushField(child.m_Name);
            // Decoded into a local first, so a field that fails halfway does not show up in
            // `value`.
            json field;
            if (!Decode(child, field))
                return false;
            m_Path.Pop();
            value[child.m_Name] = std::move(field);
            // Moved on after the field and its padding are done. If the next field fails, this
            // still marks where that field begins.
            decodedSize = m_Position;
        }
        if ((root.m_MetaFlag & kMetaFlagAlignAfter) && !Align())
            return false;
        decodedSize = m_Position;
        // Leftover bytes give false with an error, yet all the fields are in `value` and
        // decodedSize marks the start of the rest.
        return Finish();
    }

    // Bytes left over mean that the type tree does not describe the whole object, so they count as
    // an error.
    bool Finish()
    {
        if (m_Position != m_Size)
            return Fail("the fields end after " + std::to_string(m_Position) + " of the object's " +
                        std::to_string(m_Size) + " bytes");
        return true;
    }

    const std::string& GetError() const { return m_Path.GetError(); }

private:
    bool Fail(const std::string& problem) { return m_Path.Fail(problem); }

    bool Take(size_t count, const uint8_t*& at)
    {
        // Written as a subtraction so that a huge count cannot overflow a sum.
        if (m_Size - m_Position < count)
            return Fail("the object's bytes end early");
        at = m_Bytes + m_Position;
        m_Position += count;
        return true;
    }

    // Assembles the bytes lowest first, undoing Encoder::Put. Sign is left to the caller: the
    // result is zero-extended.
    bool Get(int size, uint64_t& bits)
    {
        const uint8_t* at = nullptr;
        if (!Take(static_cast<size_t>(size), at))
            return false;
        bits = 0;
        for (int i = 0; i < size; ++i)
            bits |= uint64_t(at[i]) << (8 * i);
        return true;
    }

    bool Align()
    {
        // Position 5 needs 3 bytes and position 8 none; the outer remainder turns 4 into 0. The
        // skipped bytes are not checked for being zero.
        const size_t padding = (4 - m_Position % 4) % 4;
        const uint8_t* at = nullptr;
        return Take(padding, at);
    }

    // A count, bounded by the bytes left so that a corrupt one cannot make a huge value.
    bool GetCount(const TypeTree& element, size_t& count)
    {
        uint64_t bits;
        if (!Get(4, bits))
            return false;
        const int32_t signedCount = static_cast<int32_t>(bits);
        const size_t elementSize = MinimumSize(element);
        const size_t left = m_Size - m_Position;
        // With 12 bytes left and elements of at least 4, a count of 3 passes and 4 fails. Dividing
        // avoids overflow in a product. Elements that may take no bytes give no such bound, so
        // they are capped at 65536.
        if (signedCount < 0 || (elementSize > 0 && static_cast<size_t>(signedCount) > left / elementSize) ||
            (elementSize == 0 && signedCount > (1 << 16)))
            return Fail("the element count " + std::to_string(signedCount) + " does not fit the object's bytes");
        count = static_cast<size_t>(signedCount);
        return true;
    }

    // Each case reads what the same case of Encoder::EncodeValue writes, including the align flag
    // of an inner array. A change to one has to be made in the other.
    bool DecodeValue(const TypeTree& node, json& value)
    {
        switch (Classify(node))
        {
        case kNodeBasic:
            return DecodeBasic(*FindBasicType(node.m_Type), value);
        case kNodeString:
        {
            const TypeTree& arrayNode = node.m_Children.front();
            size_t count;
            const uint8_t* at = nullptr;
            if (!GetCount(ArrayElement(arrayNode), count) || !Take(count, at))
                return false;
            // Built with an explicit length, so zero bytes inside the text are kept.
            value = std::string(reinterpret_cast<const char*>(at), count);
            return (arrayNode.m_MetaFlag & kMetaFlagAlignAfter) ? Align() : true;
        }
        case kNodeTypeless:
        {
            size_t count;
            const uint8_t* at = nullptr;
            if (!GetCount(ArrayElement(node), count) || !Take(count, at))
                return false;
            value = BytesToHex(at, count);
            return true;
        }
        case kNodeContainer:
        {
            const TypeTree& arrayNode = node.m_Children.front();
            if (!DecodeArray(arrayNode, value))
                return false;
            return (arrayNode.m_MetaFlag & kMetaFlagAlignAfter) ? Align() : true;
        }
        case kNodeArray:
            return DecodeArray(node, value);
        case kNodeReference:
        {
            uint64_t fileID, pathID;
            if (!Get(4, fileID) || !Get(4, pathID))
                return false;
            value = m_References.Decode(static_cast<int32_t>(fileID), static_cast<int32_t>(pathID));
            return true;
        }
        case kNodeStruct:
        {
            value = json::object();
            for (const TypeTree& child : node.m_Children)
            {
                m_Path.PushField(child.m_Name);
                // The entry is created in `value` before it is decoded, so after a failure the
                // struct may hold an unfinished field.
                if (!Decode(child, value[child.m_Name]))
                    return false;
                m_Path.Pop();
            }
            return true;
        }
        case kNodeUnsupported:
            break;
        }
        return Fail("the type \"" + node.m_Type + "\" has no known encoding");
    }

    // Reads the leaf's bytes first and then interprets them by kind, so a short object fails
    // before `value` is touched.
    bool DecodeBasic(const BasicType& type, json& value)
    {
        uint64_t bits;
        if (!Get(type.m_Size, bits))
            return false;
        switch (type.m_Kind)
        {
        case kBasicBool:
            // Any non-zero byte reads as true; such a byte cannot be rebuilt, so say so.
            if (bits > 1)
                return Fail("a bool holds the byte " + std::to_string(bits));
            value = bits != 0;
            return true;
        case kBasicFloat:
        {
            const uint32_t word = static_cast<uint32_t>(bits);
            float single;
            std::memcpy(&single, &word, 4);
            value = FloatToJson(single);
            return true;
        }
        case kBasicDouble:
        {
            double number;
            std::memcpy(&number, &bits, 8);
            value = DoubleToJson(number);
            return true;
        }
        case kBasicSigned:
        {
            const int shift = 64 - type.m_Size * 8;
            // Moves the value's top bit up to bit 63 and back, which copies the sign down. For a
            // SInt16, FFFE with a shift of 48 becomes -2.
            value = static_cast<int64_t>(bits << shift) >> shift; // sign-extend
            return true;
        }
        case kBasicUnsigned:
            value = bits;
            return true;
        }
        return false;
    }

    // GetCount has bounded the count before the loop starts. Elements go through Decode, so each
    // one's padding is skipped as well.
    bool DecodeArray(const TypeTree& arrayNode, json& value)
    {
        const TypeTree& element = ArrayElement(arrayNode);
        size_t count;
        if (!GetCount(element, count))
            return false;
        value = json::array();
        for (size_t i = 0; i < count; ++i)
        {
            m_Path.PushIndex(i);
            json item;
            if (!Decode(element, item))
                return false;
            value.push_back(std::move(item));
            m_Path.Pop();
        }
        return true;
    }

    ReferenceCodec& m_References;
    // Borrowed; the caller keeps the bytes alive while decoding. The first byte is the origin for
    // alignment.
    const uint8_t* m_Bytes;
    size_t m_Size;
    // Offset of the next unread byte, between 0 and m_Size.
    size_t m_Position;
    FieldPath m_Path;
};
} // namespace

// Appends to `out` and does not clear it. After a failure the bytes written up to that point are
// still in it, so the caller has to discard them.
bool EncodeObjectFields(const TypeTree& root, const json& fields, const json& defaults, ReferenceCodec& references,
                        std::vector<uint8_t>& out, std::string& error)
{
    Encoder encoder(references, out);
    if (encoder.Encode(root, fields, &defaults))
        return true;
    error = encoder.GetError();
    return false;
}

bool DecodeObjectFields(const TypeTree& root, const uint8_t* bytes, size_t size, ReferenceCodec& references,
                        json& fields, std::string& error)
{
    Decoder decoder(references, bytes, size);
    // Finish makes success mean that the tree accounts for each byte of the object. On failure
    // `fields` may be partly filled.
    if (decoder.Decode(root, fields) && decoder.Finish())
        return true;
    error = decoder.GetError();
    return false;
}

// For objects whose tree may not match to the end: false still leaves the fields that were read
// and the offset where reading stopped, next to the error.
bool DecodeObjectFieldsPartially(const TypeTree& root, const uint8_t* bytes, size_t size, ReferenceCodec& references,
                                 json& fields, size_t& decodedSize, std::string& error)
{
    Decoder decoder(references, bytes, size);
    if (decoder.DecodeFieldsPartially(root, fields, decodedSize))
        return true;
    error = decoder.GetError();
    return false;
}

// Gives a complete set of fields when the root is a struct, nested ones included.
json ZeroFields(const TypeTree& root)
{
    return ZeroValue(root);
}

// Two lower-case digits per byte, high half first: 31 becomes "1f". This is the form
// Encoder::EncodeTypeless and PictureFromTextureFields read back. A size of 0 gives an empty
// string and does not touch `bytes`.
std::string BytesToHex(const uint8_t* bytes, size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i)
    {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 15]);
    }
    return hex;
}
