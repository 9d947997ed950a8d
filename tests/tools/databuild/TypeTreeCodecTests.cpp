// The type-tree codec against hand-built trees: the byte layout of each field kind, alignment,
// defaults, round trips and the rejection of bad values and bad bytes.
#include "tools/databuild/TypeTreeCodec.h"

#include "tests/tools/databuild/TypeTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using json = nlohmann::ordered_json;
using namespace TypeTreeBuilder;

namespace
{
// References as {"id": n}: m_FileID 0, m_PathID n; n < 0 is "no such object".
class TestReferences : public ReferenceCodec
{
public:
    bool Encode(const json& value, const std::string& className, int32_t& fileID, int32_t& pathID,
                std::string& error) override
    {
        // Noted before the value is looked at, so the class is known even when the reference is
        // refused.
        m_LastClass = className;
        if (value.is_null())
        {
            fileID = pathID = 0;
            return true;
        }
        if (!value.is_object() || !value.contains("id") || value["id"].get<int>() < 0)
        {
            error = "no object " + value.dump();
            return false;
        }
        fileID = value.value("file", 0);
        pathID = value["id"].get<int>();
        return true;
    }
    json Decode(int32_t fileID, int32_t pathID) override
    {
        if (fileID == 0 && pathID == 0)
            return nullptr;
        json value = {{"id", pathID}};
        // Written only when it isn't 0, so a reference given as {"id": 3} decodes to the same
        // JSON; Encode fills in the 0 again.
        if (fileID != 0)
            value["file"] = fileID;
        return value;
    }
    std::string m_LastClass;
};

// A class with one field of each kind: bool + Align, SInt16, string, float, vector<UInt8>,
// vector of a structure, a map of string to reference, a double, a reference, typeless data.
TypeTree MakeMixedTree()
{
    TypeTree root = MakeRoot("Mixed");
    Add(root, "bool", "m_Enabled", 1);
    // Align marks the last child added so far, so it has to follow the field that needs the
    // padding: here 3 bytes after the bool. m_Short gets none, which leaves the string after it
    // starting at offset 6.
    Align(root);
    Add(root, "SInt16", "m_Short", 2);
    AddString(root, "m_Name");
    Add(root, "float", "m_Scale", 4);
    TypeTree& bytes = AddVector(root, "m_Bytes");
    Add(bytes, "UInt8", "data", 1);
    // AddVector returns the inner "Array" node. The padding belongs after that array, so the
    // vector around it, its parent, is the node to align.
    Align(*bytes.m_Father);
    TypeTree& points = AddVector(root, "m_Points");
    TypeTree& point = Add(points, "Vector3f", "data", 12);
    Add(point, "float", "x", 4);
    Add(point, "float", "y", 4);
    Add(point, "float", "z", 4);
    TypeTree& map = Add(root, "map", "m_Container", -1);
    TypeTree& pairs = AddArray(map);
    TypeTree& pair = Add(pairs, "pair", "data", -1);
    AddString(pair, "first");
    AddReference(pair, "Object", "second");
    Add(root, "double", "m_Double", 8);
    AddReference(root, "GameObject", "m_GameObject");
    TypeTree& typeless = Add(root, "TypelessData", "m_Image", -1);
    // Here the node is itself the array, with "size" and "data" directly below it, whereas a
    // vector has an "Array" node in between.
    typeless.m_IsArray = true;
    Add(typeless, "SInt32", "size", 4);
    Add(typeless, "UInt8", "data", 1);
    Align(root);
    return root;
}

std::vector<uint8_t> Encode(const TypeTree& root, const json& fields, const json& defaults = json::object())
{
    TestReferences references;
    std::vector<uint8_t> out;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and doesn't compile in a
    // function that returns one. After a failure the caller still gets whatever `out` holds.
    EXPECT_TRUE(EncodeObjectFields(root, fields, defaults, references, out, error)) << error;
    return out;
}

std::string EncodeError(const TypeTree& root, const json& fields)
{
    TestReferences references;
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(EncodeObjectFields(root, fields, json::object(), references, out, error));
    return error;
}

std::string DecodeError(const TypeTree& root, const std::vector<uint8_t>& bytes)
{
    TestReferences references;
    json fields;
    std::string error;
    EXPECT_FALSE(DecodeObjectFields(root, bytes.data(), bytes.size(), references, fields, error));
    return error;
}

// Keys stand in the order of the tree's fields, and "id" before "file" as Decode writes them,
// because comparing ordered_json also compares the order. "Infinity" is a string since JSON has no
// number for it.
const json kMixedFields = {
    {"m_Enabled", true},
    {"m_Short", -2},
    {"m_Name", "a"},
    {"m_Scale", 0.1},
    {"m_Bytes", {1, 2, 3, 4, 5}},
    {"m_Points", {{{"x", 1.5}, {"y", -0.0}, {"z", "Infinity"}}}},
    {"m_Container", {{{"first", "k"}, {"second", {{"id", 7}, {"file", 2}}}}}},
    {"m_Double", 0.1},
    {"m_GameObject", {{"id", 3}}},
    {"m_Image", "00ff7a"},
};
} // namespace

TEST(TypeTreeCodec, EncodesEachFieldKindWithItsLayoutAndAlignment)
{
    const std::vector<uint8_t> bytes = Encode(MakeMixedTree(), kMixedFields);
    // Multi-byte numbers are little-endian and the whole comes to 88 bytes. Padding counts from
    // the start of the object: the string's length is at offset 6 and its one character at 10, so
    // a single zero brings the next field to 12. Counted from the string itself it would take
    // three.
    const std::vector<uint8_t> expected = {
        1,    0,    0,    0,                                          // bool, aligned
        0xFE, 0xFF,                                                   // SInt16 -2, no padding before the string
        1,    0,    0,    0,    'a',  0,                              // "a", padded to 4 from the object start
        0xCD, 0xCC, 0xCC, 0x3D,                                       // 0.1f
        5,    0,    0,    0,    1,    2,    3,    4,    5,   0, 0, 0, // byte vector, padded
        1,    0,    0,    0,    0,    0,    0xC0, 0x3F, 0,   0, 0, 0x80, 0, 0, 0x80, 0x7F, // one Vector3f
        1,    0,    0,    0,    1,    0,    0,    0,    'k', 0, 0, 0,    2, 0, 0,    0,
        7,    0,    0,    0,                            // map of one pair
        0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F, // 0.1
        0,    0,    0,    0,    3,    0,    0,    0,    // reference
        3,    0,    0,    0,    0x00, 0xFF, 0x7A, 0,    // typeless data, padded
    };
    EXPECT_EQ(expected, bytes);
}

TEST(TypeTreeCodec, DecodeGivesBackTheEncodedFieldsAndBytes)
{
    const TypeTree root = MakeMixedTree();
    const std::vector<uint8_t> bytes = Encode(root, kMixedFields);
    TestReferences references;
    json fields;
    std::string error;
    ASSERT_TRUE(DecodeObjectFields(root, bytes.data(), bytes.size(), references, fields, error)) << error;
    EXPECT_EQ(kMixedFields, fields);
    // Floats print as their shortest decimal (0.1, not 0.100000001...), -0 keeps its sign.
    EXPECT_EQ("0.1", fields["m_Scale"].dump());
    // -0.0 equals 0.0, so the comparison of the fields above can't notice a lost sign.
    EXPECT_TRUE(std::signbit(fields["m_Points"][0]["y"].get<double>()));
    EXPECT_EQ(bytes, Encode(root, fields));
}

TEST(TypeTreeCodec, MissingFieldsTakeTheDefaultsThenZero)
{
    const TypeTree root = MakeMixedTree();
    const json defaults = {{"m_Short", 9}, {"m_Points", {{{"x", 1}, {"y", 2}, {"z", 3}}}}};
    const std::vector<uint8_t> bytes = Encode(root, {{"m_Name", "a"}}, defaults);
    // Starts from zeros and sets the three fields that are given or have a default; the rest, such
    // as m_Scale, have neither and must come out as zero.
    json expected = ZeroFields(root);
    expected["m_Name"] = "a";
    expected["m_Short"] = 9;
    expected["m_Points"] = defaults["m_Points"];
    EXPECT_EQ(Encode(root, expected), bytes);

    // A structure given in part takes the rest of its fields from the defaults.
    TypeTree withStruct = MakeRoot("S");
    TypeTree& position = Add(withStruct, "Vector3f", "m_Position", 12);
    for (const char* axis : {"x", "y", "z"})
        Add(position, "float", axis, 4);
    const json structDefaults = {{"m_Position", {{"x", 1}, {"y", 2}, {"z", 3}}}};
    EXPECT_EQ(Encode(withStruct, {{"m_Position", {{"x", 1}, {"y", 5}, {"z", 3}}}}),
              Encode(withStruct, {{"m_Position", {{"y", 5}}}}, structDefaults));
}

TEST(TypeTreeCodec, BadValuesNameTheFieldAndTheProblem)
{
    const TypeTree root = MakeMixedTree();
    struct Case
    {
        json m_Fields;
        // The whole message, compared exactly: the path to the value, then the problem. Thus 256
        // as the second element of m_Bytes is reported at m_Bytes[1]. The last case has no path,
        // as the fields themselves are of the wrong type.
        const char* m_Error;
    };
    const Case cases[] = {
        {{{"m_Nope", 1}}, "unknown field \"m_Nope\" in Mixed"},
        {{{"m_Enabled", 1}}, "m_Enabled: expected true or false (bool), got 1"},
        {{{"m_Short", 40000}}, "m_Short: expected an integer from -32768 to 32767 (SInt16), got 40000"},
        {{{"m_Short", 1.5}}, "m_Short: expected an integer from -32768 to 32767 (SInt16), got 1.5"},
        {{{"m_Name", 3}}, "m_Name: expected a string (string), got 3"},
        {{{"m_Scale", "big"}}, "m_Scale: expected a number (float), got \"big\""},
        {{{"m_Scale", 1e300}}, "m_Scale: the number 1e+300 is out of the range of a float"},
        {{{"m_Bytes", {1, 256}}}, "m_Bytes[1]: expected an integer from 0 to 255 (UInt8), got 256"},
        {{{"m_Bytes", "x"}}, "m_Bytes: expected an array (vector), got \"x\""},
        {{{"m_Points", {{{"w", 1}}}}}, "m_Points[0]: unknown field \"w\" in Vector3f"},
        {{{"m_Container", {{{"first", "k"}, {"second", {{"id", -1}}}}}}},
         "m_Container[0].second: no object {\"id\":-1}"},
        {{{"m_Image", "0g"}}, "m_Image: expected a string of hex digit pairs (TypelessData), got \"0g\""},
        {json::array(), "expected an object (Mixed), got []"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.m_Error, EncodeError(root, test.m_Fields)) << test.m_Fields.dump();
}

TEST(TypeTreeCodec, ReferencesSeeTheClassTheyPointTo)
{
    TypeTree root = MakeRoot("R");
    AddReference(root, "Transform", "m_Father");
    TestReferences references;
    std::vector<uint8_t> out;
    std::string error;
    // The tree names the type "PPtr<Transform>"; the codec has to pass on just the part between
    // the brackets.
    ASSERT_TRUE(EncodeObjectFields(root, {{"m_Father", {{"id", 1}}}}, json::object(), references, out, error));
    EXPECT_EQ("Transform", references.m_LastClass);
}

TEST(TypeTreeCodec, BadBytesFailWithoutReadingPastThem)
{
    const TypeTree root = MakeMixedTree();
    const std::vector<uint8_t> good = Encode(root, kMixedFields);

    // The last byte is padding: 00 FF 7A is still complete, yet the cut object has to fail because
    // its alignment is missing.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    EXPECT_EQ("m_Image: the object's bytes end early", DecodeError(root, cut));

    std::vector<uint8_t> longer = good;
    // Four bytes keep the length a multiple of 4, so the extra ones can't pass for padding: 92
    // bytes against the 88 that the fields use.
    longer.insert(longer.end(), 4, 0);
    EXPECT_EQ("the fields end after " + std::to_string(good.size()) + " of the object's " +
                  std::to_string(longer.size()) + " bytes",
              DecodeError(root, longer));

    std::vector<uint8_t> hugeCount = good;
    // Offset 16 follows from the layout above: bool to 4, short to 6, string to 12, float to 16. A
    // field changed ahead of m_Bytes moves it. The two low bytes make the count 65535, with 68
    // bytes left after it, and the message has to name the count instead of an early end.
    hugeCount[16] = 0xFF; // the byte vector's count
    hugeCount[17] = 0xFF;
    EXPECT_EQ("m_Bytes: the element count 65535 does not fit the object's bytes", DecodeError(root, hugeCount));

    std::vector<uint8_t> badBool = good;
    // A byte of 2 read as true would be written back as 1, so the bytes would not survive a round
    // trip.
    badBool[0] = 2;
    EXPECT_EQ("m_Enabled: a bool holds the byte 2", DecodeError(root, badBool));
}

TEST(TypeTreeCodec, AClassWithoutFieldsIsAnEmptyObjectOfNoBytes)
{
    const TypeTree root = MakeRoot("TimeManager");
    // A root without children is a valid tree: no count, padding or other byte is written for it.
    EXPECT_TRUE(Encode(root, json::object()).empty());
    EXPECT_EQ(json::object(), ZeroFields(root));
}
