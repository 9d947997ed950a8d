// Path expansions: an oval race path keeps to its lane's centre line at an even speed over its
// laps, from its start; a rig's curve runs smoothly through its points and keeps the handles it
// is given; bad arguments fail naming them; and with the game's own path classes the paths build,
// read back with their handles' sides, and dump to the same bytes.
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tests/TestPaths.h"

#include "tools/databuild/ContentExpansions.h"
#include "tools/databuild/PathContent.h"
#include "tools/databuild/StadiumContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sys/wait.h>

using json = nlohmann::ordered_json;

namespace
{
// An expanded path's points and handles, as positions below its root.
struct Curve
{
    std::vector<Vector3f> m_Points, m_In, m_Out; // handles as world positions
    bool m_Closed = false;

    // The spline's point at t: t modulo 1 over the segments, each a cubic Bezier from a point
    // through its out handle and the next one's in handle.
    Vector3f At(double t) const
    {
        t = std::fmod(t, 1.0);
        if (t < 0.0)
            t += 1.0;
        const size_t count = m_Points.size();
        const size_t segments = m_Closed ? count : count - 1;
        const size_t k = size_t(std::floor(t * segments));
        const float u = float(t * segments - double(k)), s = 1.0f - u;
        const size_t i = k % count, j = (k + 1) % count;
        return m_Points[i] * (s * s * s) + m_Out[i] * (3 * u * s * s) + m_In[j] * (3 * u * u * s) +
               m_Points[j] * (u * u * u);
    }
};

Vector3f ReadPosition(const json& objects, const std::string& transform)
{
    for (const json& object : objects)
    {
        if (object["name"] == transform)
        {
            const json& p = object["fields"]["m_LocalPosition"];
            return Vector3f(p["x"].get<float>(), p["y"].get<float>(), p["z"].get<float>());
        }
    }
    ADD_FAILURE() << "no " << transform;
    return Vector3f(0, 0, 0);
}

bool Expand(const char* kind, const json& arguments, json& objects, std::string& error)
{
    RegisterClassesForDataBuild();
    objects = json::array();
    error.clear();
    const ContentExpansion expansion = FindContentExpansion(kind);
    return expansion != nullptr && expansion("Path", arguments, objects, error);
}

Curve ReadCurve(const json& objects)
{
    Curve curve;
    for (size_t i = 0;; ++i)
    {
        const std::string point = "Path/P" + std::to_string(i);
        bool found = false;
        for (const json& object : objects)
            found = found || object["name"] == point;
        if (!found)
            break;
        const Vector3f at = ReadPosition(objects, ExpandedObjects::TransformOf(point));
        curve.m_Points.push_back(at);
        curve.m_In.push_back(at + ReadPosition(objects, ExpandedObjects::TransformOf(point + "/In")));
        curve.m_Out.push_back(at + ReadPosition(objects, ExpandedObjects::TransformOf(point + "/Out")));
    }
    return curve;
}

// How far p lies from the centre line of a lane whose curves have this radius.
float DistanceFromLaneCentre(const Vector3f& p, float radius)
{
    const float half = stadium::kStraight * 0.5f;
    if (std::fabs(p.x) <= half)
        return std::fabs(std::fabs(p.z) - radius);
    const Vector3f centre(p.x > 0 ? half : -half, p.y, 0);
    return std::fabs(Magnitude(p - centre) - radius);
}
} // namespace

TEST(PathContent, AnOvalPathKeepsToItsLaneAtAnEvenSpeedFromItsStart)
{
    const struct
    {
        int lane;
        float laps, start;
        Vector3f first; // where the lane's centre line passes `start`
    } cases[] = {
        {1, 1.0f, 0.0f, Vector3f(-50, 0, -37.5f)},  // a lap from the start line
        {2, 1.0f, 100.0f, Vector3f(50, 0, -39.5f)}, // a lap from the finish line
        {6, 3.75f, 0.0f, Vector3f(-50, 0, -47.5f)}, // several laps, outside lane
        {3, 0.3f, -20.0f, Vector3f(-50 - 41.5f * std::sin(20.0f / 41.5f), 0, -41.5f * std::cos(20.0f / 41.5f))},
        {1, 0.01f, 30.0f, Vector3f(-20, 0, -37.5f)}, // shorter than one segment
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("lane " + std::to_string(c.lane) + ", laps " + std::to_string(c.laps) + ", start " +
                     std::to_string(c.start));
        json objects;
        std::string error;
        ASSERT_TRUE(Expand("OvalPath", {{"lane", c.lane}, {"laps", c.laps}, {"start", c.start}}, objects, error))
            << error;
        const Curve curve = ReadCurve(objects);
        ASSERT_GE(curve.m_Points.size(), 2u);
        const float radius = stadium::kInnerRadius + (c.lane - 0.5f) * stadium::kLaneWidth;
        const float length = c.laps * (2 * stadium::kStraight + 2 * 3.14159265f * radius);
        EXPECT_FLOAT_EQ(length / c.laps, paths::OvalLapLength(c.lane));
        EXPECT_NEAR(0.0f, Magnitude(curve.m_Points.front() - c.first), 1e-3f);

        // Walk the curve: on the lane's centre line, and as far along at every t as t says.
        const int steps = 20000;
        double travelled = 0.0, worstOffLane = 0.0, worstUneven = 0.0;
        Vector3f previous = curve.At(0.0);
        for (int i = 1; i <= steps; ++i)
        {
            const double t = i == steps ? 1.0 - 1e-7 : double(i) / steps;
            const Vector3f p = curve.At(t);
            // Always the same way round the track's centre: counter-clockwise seen from above.
            if (Cross(previous, p - previous).y >= 0.0f)
                ADD_FAILURE() << "turns back at t " << t;
            travelled += Magnitude(p - previous);
            previous = p;
            worstOffLane = std::max(worstOffLane, double(DistanceFromLaneCentre(p, radius)));
            worstUneven = std::max(worstUneven, std::fabs(travelled - t * length));
        }
        // Where a segment runs from a straight into a curve the cubic cuts the corner by a few
        // centimetres; a lane is 2 m wide.
        EXPECT_LT(worstOffLane, 0.05);
        EXPECT_LT(worstUneven, 0.05);
        EXPECT_NEAR(length, travelled, 0.05f);
    }
}

TEST(PathContent, ARigRunsSmoothlyThroughItsPointsAndKeepsGivenHandles)
{
    const json square = json::parse("[[0, 0, 0], [10, 0, 0], [10, 2, 10], [0, 0, 10]]");
    json given = square;
    given[1] = {{"at", {10, 0, 0}}, {"in", {-2, 0, -1}}, {"out", {4, 0, 2}}};
    given[2] = {{"at", {10, 2, 10}}, {"out", {0, 0, 3}}};
    const struct
    {
        json arguments;
        bool closed;
    } cases[] = {
        {{{"points", square}}, false},
        {{{"points", square}, {"fields", {{"Closed", 1}}}}, true},
        {{{"points", given}}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments.dump());
        json objects;
        std::string error;
        ASSERT_TRUE(Expand("PathRig", c.arguments, objects, error)) << error;
        Curve curve = ReadCurve(objects);
        curve.m_Closed = c.closed;
        const size_t count = curve.m_Points.size();
        ASSERT_EQ(c.arguments["points"].size(), count);
        const size_t segments = c.closed ? count : count - 1;
        for (size_t i = 0; i < count; ++i)
        {
            const double t = double(i) / segments;
            const Vector3f at = curve.At(i == count - 1 && !c.closed ? 1.0 - 1e-9 : t);
            EXPECT_NEAR(0.0f, Magnitude(at - curve.m_Points[i]), 1e-3f) << "point " << i;
            // The way in and the way out agree at every point the curve passes on through.
            if (!c.closed && (i == 0 || i == count - 1))
                continue;
            const double e = 1e-4;
            const Vector3f in = NormalizedCopy(curve.At(t) - curve.At(t - e));
            const Vector3f out = NormalizedCopy(curve.At(t + e) - curve.At(t));
            EXPECT_GT(Dot(in, out), 0.999f) << "point " << i;
        }
        // Open ends set off towards their neighbours.
        if (!c.closed)
        {
            EXPECT_GT(Dot(NormalizedCopy(curve.At(1e-4) - curve.At(0)),
                          NormalizedCopy(curve.m_Points[1] - curve.m_Points[0])),
                      0.999f);
        }
        if (c.arguments["points"][1].is_object())
        {
            EXPECT_NEAR(0.0f, Magnitude(curve.m_In[1] - Vector3f(8, 0, -1)), 1e-6f);
            EXPECT_NEAR(0.0f, Magnitude(curve.m_Out[1] - Vector3f(14, 0, 2)), 1e-6f);
            // A handle given alone: its partner mirrors it.
            EXPECT_NEAR(0.0f, Magnitude(curve.m_In[2] - Vector3f(10, 2, 7)), 1e-6f);
        }
    }
}

TEST(PathContent, TheHierarchyHoldsPointsWithInAndOutThenTheExtraChildren)
{
    json objects;
    std::string error;
    ASSERT_TRUE(Expand("PathRig",
                       {{"points", {{0, 0, 0}, {5, 0, 0}}},
                        {"script", "Race.Path"},
                        {"fields", {{"ConstantSpeed", 1}}},
                        {"children", {"Camera"}},
                        {"position", {1, 2, 3}}},
                       objects, error))
        << error;
    std::map<std::string, json> byName;
    for (const json& object : objects)
        byName[object["name"].get<std::string>()] = object;
    const json& root = byName["Path"]["fields"];
    ASSERT_EQ(2u, root["m_Component"].size());
    const json& path = byName[root["m_Component"][1]["second"].get<std::string>()];
    EXPECT_EQ("Race.Path", path["script"]);
    EXPECT_EQ(1, path["fields"]["ConstantSpeed"]);
    EXPECT_EQ(json({"Path/P0:Transform", "Path/P1:Transform", "Path/Camera:Transform"}),
              byName["Path:Transform"]["fields"]["m_Children"]);
    EXPECT_EQ(2.0f, byName["Path:Transform"]["fields"]["m_LocalPosition"]["y"].get<float>());
    for (const char* point : {"Path/P0", "Path/P1"})
    {
        EXPECT_EQ("PathPoint", byName[std::string(point) + ":PathPoint"]["script"]);
        EXPECT_EQ(json({std::string(point) + "/In:Transform", std::string(point) + "/Out:Transform"}),
                  byName[ExpandedObjects::TransformOf(point)]["fields"]["m_Children"]);
        EXPECT_EQ(1, byName[std::string(point) + "/In:PathHandle"]["fields"]["Side"]);
        EXPECT_EQ(2, byName[std::string(point) + "/Out:PathHandle"]["fields"]["Side"]);
    }
    EXPECT_EQ(1u, byName["Path/Camera"]["fields"]["m_Component"].size());
}

TEST(PathContent, BadArgumentsFailNamingThem)
{
    const struct
    {
        const char* kind;
        json arguments;
        const char* mention;
    } cases[] = {
        {"PathRig", json::object(), "\"points\""},
        {"PathRig", {{"points", {{0, 0, 0}}}}, "two or more"},
        {"PathRig", {{"points", {{0, 0, 0}, {1, 0}}}}, "\"points\"[1]"},
        {"PathRig", {{"points", {{0, 0, 0}, {{"at", {1, 0, 0}}, {"handle", {0, 0, 1}}}}}}, "\"handle\""},
        {"PathRig", {{"points", {{0, 0, 0}, {1, 0, 0}}}, {"script", ""}}, "\"script\""},
        {"PathRig", {{"points", {{0, 0, 0}, {1, 0, 0}}}, {"fields", 3}}, "\"fields\""},
        {"PathRig", {{"points", {{0, 0, 0}, {1, 0, 0}}}, {"children", {"A/B"}}}, "\"children\""},
        {"OvalPath", {{"lane", 7}}, "\"lane\""},
        {"OvalPath", {{"lane", 1.5}}, "\"lane\""},
        {"OvalPath", {{"laps", 0}}, "\"laps\""},
        {"OvalPath", {{"start", "home"}}, "\"start\""},
        {"OvalPath", {{"points", {{0, 0, 0}, {1, 0, 0}}}}, "\"points\""},
        {"OvalPath", json::array(), "object"},
    };
    for (const auto& c : cases)
    {
        json objects;
        std::string error;
        EXPECT_FALSE(Expand(c.kind, c.arguments, objects, error)) << c.kind << " " << c.arguments.dump();
        EXPECT_NE(std::string::npos, error.find(c.mention)) << c.kind << " " << c.arguments.dump() << ": " << error;
    }
}

namespace
{
// Runs the data-build tool; its status, with stdout in `output` when given.
int RunTool(const ScratchFolder& folder, const std::string& arguments, const std::string& output = "out.txt")
{
    const std::string command = std::string(ORVIK_DATABUILD_TOOL) + " " + arguments + " > '" + folder.Path(output) +
                                "' 2> '" + folder.Path("err.txt") + "'";
    const int status = std::system(command.c_str());
    const std::vector<uint8_t> errors = ReadFileBytes(folder.Path("err.txt"));
    if (status != 0)
        ADD_FAILURE() << command.substr(0, 200) << "...: " << std::string(errors.begin(), errors.end());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

json ReadJson(const ScratchFolder& folder, const std::string& file)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(folder.Path(file));
    return json::parse(bytes.begin(), bytes.end(), nullptr, false);
}
} // namespace

// The paths against the game's own point, handle and path classes, as the Data build compiles them.
TEST(PathContent, WithTheGamesPathClassesBuildsReadsBackAndDumpsToTheSameBytes)
{
    ScratchFolder folder;
    folder.Write("content/build.json", R"({"levels": [{"scene": []}, {"scene": ["stage.json"]}]})");
    folder.Write("content/stage.json", R"({"objects": [
        {"expand": "PathRig", "name": "Flythrough", "arguments": {
            "points": [[0, 5, 0], [20, 8, 10], [40, 5, 0]], "fields": {"ConstantSpeed": 1},
            "children": ["Camera"]}},
        {"expand": "OvalPath", "name": "RacePath", "arguments": {
            "lane": 2, "laps": 0.1, "script": "FourHundredEvent.FourHundredCameraPath"}}]})");
    std::string scripts;
    const std::filesystem::path game = std::filesystem::path(ORVIK_SOURCE_DIR) / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game))
    {
        if (entry.path().extension() == ".cs" && entry.path().string().find("/Tests/") == std::string::npos)
            scripts += " --script '" + entry.path().string() + "'";
    }
    const std::string engine = ORVIK_ENGINE_ASSEMBLY;
    ASSERT_EQ(0, RunTool(folder, "build '" + folder.Path("content") + "' '" + folder.Path("Data") + "'" + scripts +
                                     " '" + engine + "' '" + engine + ".mdb'"));
    folder.Write("again/build.json", R"({"settings": ["mainData.json"], "levels": [{}, {"scene": ["level0.json"]}]})");
    ASSERT_EQ(0, RunTool(folder, "dump '" + folder.Path("Data/mainData") + "'", "again/mainData.json"));
    ASSERT_EQ(0, RunTool(folder, "dump '" + folder.Path("Data/level0") + "'", "again/level0.json"));

    // Each behaviour's class, by its script's path ID in "mainData".
    const json mainData = ReadJson(folder, "again/mainData.json"), level = ReadJson(folder, "again/level0.json");
    std::map<int, std::string> classes;
    for (const json& object : mainData["objects"])
    {
        if (object["class"] == "MonoScript")
            classes[object["table"]["pathID"].get<int>()] = object["fields"]["m_ClassName"].get<std::string>();
    }
    std::map<std::string, int> counts;
    std::map<int, int> sides;
    for (const json& object : level["objects"])
    {
        if (object["class"] != "MonoBehaviour")
            continue;
        const json& fields = object["fields"];
        const std::string& script = classes[fields["m_Script"]["pathID"].get<int>()];
        ++counts[script];
        if (script == "PathHandle")
            ++sides[fields["Side"].get<int>()];
        if (script == "CameraPath")
            EXPECT_EQ(1, fields["ConstantSpeed"]);
    }
    // 3 rig points and the race path's 6: 44.8 m in segments of at most 10 m.
    EXPECT_EQ(1, counts["CameraPath"]);
    EXPECT_EQ(1, counts["FourHundredCameraPath"]);
    EXPECT_EQ(3 + 6, counts["PathPoint"]);
    EXPECT_EQ((std::map<int, int>{{1, 9}, {2, 9}}), sides);

    const std::string managed = folder.Path("Data/Managed/");
    ASSERT_EQ(0, RunTool(folder, "build '" + folder.Path("again") + "' '" + folder.Path("Rebuilt") + "' '" + managed +
                                     "OrvikEngine.dll' '" + managed + "Assembly-CSharp.dll'"));
    for (const char* file : {"mainData", "level0"})
        EXPECT_EQ(ReadFileBytes(folder.Path("Data/") + file), ReadFileBytes(folder.Path("Rebuilt/") + file)) << file;
}
