// The stadium kit's expansions: every piece expands the same way twice; the bars' fall triggers
// fill the space below the pegs (the ground and the mat top included) at every height the bars
// take while staying clear of the resting bar; bad arguments fail with a line naming them.
#include "tools/databuild/ClassTypeTrees.h"
#include "tools/databuild/ContentExpansions.h"
#include "tools/databuild/StadiumContent.h"

#include <gtest/gtest.h>

#include <string>

using json = nlohmann::ordered_json;

namespace
{
// Expands one piece and returns its objects. On failure `error` is set and the result is an empty
// array for an unknown kind or null for a refused expansion, so callers go by `error` and not by
// the result.
json ExpandPiece(const char* kind, const std::string& name, const json& arguments, std::string& error)
{
    RegisterClassesForDataBuild();
    ContentExpansion expansion = FindContentExpansion(kind);
    json objects = json::array();
    // The string may hold a message from an earlier call, which would make a good expansion look
    // failed.
    error.clear();
    if (expansion == nullptr)
    {
        error = "no expansion";
        return objects;
    }
    if (!expansion(name, arguments, objects, error))
        return json();
    return objects;
}

const json& FindPieceObject(const json& objects, const std::string& name)
{
    // Static, because the function returns a reference: a local null would be gone by the time the
    // caller read it. A found object is returned as a reference into `objects`, which therefore
    // has to outlive it.
    static const json kNone;
    for (const json& object : objects)
    {
        if (object.value("name", std::string()) == name)
            return object;
    }
    ADD_FAILURE() << "no object " << name;
    return kNone;
}

// Reads one component of a vector field. The const operator[] doesn't add missing keys, so both
// the field and the axis have to be there.
float PieceField(const json& object, const char* field, const char* axis)
{
    return object["fields"][field][axis].get<float>();
}
} // namespace

TEST(StadiumContentTest, EveryPieceExpandsTheSameWayTwice)
{
    const struct
    {
        const char* kind;
        json arguments;
    } cases[] = {
        {"Stadium", json::object()},
        {"HighJump", {{"height", 2.1}}},
        {"PoleVault", {{"position", {1, 0, 2}}, {"yaw", 90}}},
        {"LongJump", json::object()},
        {"ThrowingCircle", {{"kind", "discus"}}},
        {"ThrowingCircle", {{"kind", "shot"}}},
        {"JavelinRunway", json::object()},
        {"Hurdle", json::object()},
        {"Equipment", {{"kind", "Discus"}}},
        {"Equipment", {{"kind", "Shot"}}},
        {"Equipment", {{"kind", "Javelin"}}},
        {"Equipment", {{"kind", "Pole"}}},
        {"Equipment", {{"kind", "FreePole"}}},
    };
    for (const auto& c : cases)
    {
        std::string error;
        const json first = ExpandPiece(c.kind, "Piece", c.arguments, error);
        ASSERT_TRUE(error.empty()) << c.kind << ": " << error;
        // Two empty expansions would also compare equal below.
        EXPECT_FALSE(first.empty()) << c.kind;
        // ordered_json writes keys in insertion order, so comparing the text catches a change in
        // order as well as in value.
        EXPECT_EQ(first.dump(), ExpandPiece(c.kind, "Piece", c.arguments, error).dump()) << c.kind;
    }
}

TEST(StadiumContentTest, AFallTriggerFillsTheSpaceBelowThePegsAtEveryHeight)
{
    const struct
    {
        const char* kind;
        // The heights include 0.8 above a mat of 0.7, which leaves the trigger's top the least
        // room between the mat and the bar.
        float height, matTop;
    } cases[] = {{"HighJump", 0.8f, 0.7f}, {"HighJump", 2.0f, 0.7f}, {"HighJump", 2.6f, 0.7f},
                 {"PoleVault", 2.0f, 0.8f}, {"PoleVault", 5.5f, 0.8f}, {"PoleVault", 7.0f, 0.8f}};
    for (const auto& c : cases)
    {
        std::string error;
        const json objects = ExpandPiece(c.kind, "Bars", {{"height", c.height}}, error);
        ASSERT_TRUE(error.empty()) << error;
        // The pegs sit on a mount that moves to set the height.
        const std::string mount = c.kind == std::string("HighJump") ? "Bars/Bar/BarMount" : "Bars/Bar/BarStand";
        const float holder = PieceField(FindPieceObject(objects, mount + ":Transform"), "m_LocalPosition", "y");
        EXPECT_FLOAT_EQ(c.height, holder);
        const json& trigger = FindPieceObject(objects, mount + "/FallTrigger:BoxCollider");
        EXPECT_TRUE(trigger["fields"]["m_IsTrigger"].get<bool>());
        // A box collider reaches half its size to either side of its centre, and the centre is
        // relative to the mount. With the mount at 2, a centre of -1.1 and a size of 2 would give
        // a top at 1.9 and a bottom at -0.1.
        const float top = holder + PieceField(trigger, "m_Center", "y") + 0.5f * PieceField(trigger, "m_Size", "y");
        const float bottom = holder + PieceField(trigger, "m_Center", "y") - 0.5f * PieceField(trigger, "m_Size", "y");
        // The crossbar's position is its middle, so half the thickness leads to its lower face.
        const float barBottom = holder + PieceField(FindPieceObject(objects, mount + "/Crossbar:Transform"), "m_LocalPosition", "y") -
                                0.5f * stadium::kBarThickness;
        EXPECT_LT(top, barBottom) << c.kind << " at " << c.height << ": the resting bar touches its trigger";
        EXPECT_GT(top, c.matTop + stadium::kBarThickness) << c.kind << " at " << c.height << ": a bar on the mat lies above it";
        EXPECT_LT(bottom, 0.0f) << c.kind << " at " << c.height << ": a bar on the ground lies below it";
        // Wide and deep enough for a bar that falls off either end or onto the far side of the mat.
        EXPECT_GT(0.5f * PieceField(trigger, "m_Size", "x"), 0.5f * (c.kind == std::string("HighJump")
                                                                    ? stadium::kHighJumpBarLength
                                                                    : stadium::kPoleVaultBarLength) + 2.0f);
    }
}

TEST(StadiumContentTest, BadArgumentsFailNamingThem)
{
    const struct
    {
        const char* kind;
        json arguments;
        // Text that the message has to contain. The misspelt "heigth" is deliberate: an unknown
        // key has to be echoed as it was written.
        const char* mention;
    } cases[] = {
        {"HighJump", {{"heigth", 2.0}}, "heigth"},
        {"HighJump", {{"height", 9.0}}, "height"},
        {"Hurdle", {{"position", {1, 2}}}, "position"},
        {"ThrowingCircle", json::object(), "kind"},
        {"Equipment", {{"kind", "Hammer"}}, "kind"},
        {"Stadium", json::array(), "object"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        // The returned objects are ignored, since the message alone decides the test.
        ExpandPiece(c.kind, "Piece", c.arguments, error);
        EXPECT_NE(std::string::npos, error.find(c.mention)) << c.kind << " " << c.arguments.dump() << ": " << error;
    }
}
