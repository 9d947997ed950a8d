// Camera and race paths. See PathContent.h.
#include "tools/databuild/PathContent.h"

#include "tools/databuild/ContentExpansions.h"
#include "tools/databuild/StadiumContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

using json = nlohmann::ordered_json;

namespace paths
{
namespace
{
const double kPi = 3.14159265358979323846;

// The class names the point and handle behaviours have in the game's scripts.
const char* const kPointScript = "PathPoint";
const char* const kHandleScript = "PathHandle";
const int kInSide = 1;
const int kOutSide = 2;

// Places are relative to the rig's root, so its position and yaw move and turn the whole path.
// Points carry no rotation of their own, so handle offsets stay in the root's axes.
struct PointSpec
{
    Vector3f m_At;
    Vector3f m_In; // offsets from the point
    Vector3f m_Out;
};

// What both expansions take.
struct RigArguments
{
    std::string m_Script = "CameraPath";
    json m_Fields = json::object();
    Vector3f m_Position = Vector3f(0, 0, 0);
    float m_Yaw = 0.0f;
    std::vector<std::string> m_Children;
};

// Sets no message, because each caller words its own. The finite test runs on the floats, after
// narrowing, so a number like 1e39 that fits a double but overflows a float is refused too.
bool ReadVector(const json& value, Vector3f& vector)
{
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        return false;
    vector = Vector3f(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

// A number from `minimum` to `maximum`, or `fallback` when the key is absent.
bool ReadNumber(const json& arguments, const char* key, double fallback, double minimum, double maximum, double& number,
                std::string& error)
{
    number = fallback;
    if (!arguments.contains(key))
        return true;
    const json& value = arguments[key];
    // Written as "not inside the range" so that a value which compares false with everything, as
    // NaN does, is refused as well.
    if (!value.is_number() || !(value.get<double>() >= minimum && value.get<double>() <= maximum))
    {
        error = std::string("\"") + key + "\" must be a number from " + std::to_string(minimum) + " to " +
                std::to_string(maximum);
        return false;
    }
    number = value.get<double>();
    return true;
}

// Checks the keys (the common ones and `own`) and reads the common ones.
bool ReadRigArguments(const json& arguments, std::initializer_list<const char*> own, RigArguments& rig,
                      std::string& error)
{
    // Defaults live in RigArguments itself; an absent key leaves its default in place, and a wrong
    // one stops the expansion with a message.
    if (!arguments.is_object())
    {
        error = "expected the arguments as an object";
        return false;
    }
    const char* const common[] = {"script", "fields", "position", "yaw", "children"};
    for (json::const_iterator it = arguments.begin(); it != arguments.end(); ++it)
    {
        const auto is = [&](const char* key) { return it.key() == key; };
        // A key neither list knows is an error, so a misspelt argument is reported rather than
        // quietly replaced by its default. ExpandPathRig passes "points" as its own key,
        // ExpandOvalPath "lane", "laps" and "start".
        if (std::none_of(std::begin(common), std::end(common), is) && std::none_of(own.begin(), own.end(), is))
        {
            error = "unknown argument \"" + it.key() + "\"";
            return false;
        }
    }
    if (arguments.contains("script"))
    {
        const json& script = arguments["script"];
        if (!script.is_string() || script.get_ref<const std::string&>().empty())
        {
            error = "\"script\" must name the path's class";
            return false;
        }
        rig.m_Script = script.get<std::string>();
    }
    if (arguments.contains("fields"))
    {
        if (!arguments["fields"].is_object())
        {
            error = "\"fields\" must be an object of the path's fields";
            return false;
        }
        // The fields are taken over without a look inside; AddRig writes them into the behaviour
        // as they stand.
        rig.m_Fields = arguments["fields"];
    }
    if (arguments.contains("position") && !ReadVector(arguments["position"], rig.m_Position))
    {
        error = "\"position\" must be [x, y, z]";
        return false;
    }
    double yaw = 0.0;
    if (!ReadNumber(arguments, "yaw", 0.0, -360.0, 360.0, yaw, error))
        return false;
    rig.m_Yaw = float(yaw);
    if (arguments.contains("children"))
    {
        const json& children = arguments["children"];
        // Stops at the first bad name, which leaves m_Children shorter than the list; the size
        // comparison below turns that into the error. With "A", "B/C", "D" one name is kept of
        // three. A "/" is refused because objects are addressed by their path, parent/child.
        for (size_t i = 0; children.is_array() && i < children.size(); ++i)
        {
            const json& child = children[i];
            if (!child.is_string() || child.get_ref<const std::string&>().empty() ||
                child.get_ref<const std::string&>().find('/') != std::string::npos)
                break;
            rig.m_Children.push_back(child.get<std::string>());
        }
        if (!children.is_array() || rig.m_Children.size() != children.size())
        {
            error = "\"children\" must list names of child objects (no \"/\")";
            return false;
        }
    }
    return true;
}

// A turn about y by half-angle sine and cosine: 90 degrees gives (0, 0.707, 0, 0.707).
Quaternionf Yaw(float degrees)
{
    const float half = float(degrees * kPi / 180.0 * 0.5);
    return Quaternionf(0, std::sin(half), 0, std::cos(half));
}

// Accepts both spellings of a flag, true or a nonzero number such as 1. An absent key arrives as
// null and counts as not set, as does a string.
bool IsSet(const json& value)
{
    return value.is_boolean() ? value.get<bool>() : value.is_number() && value.get<double>() != 0.0;
}

// The root with the path behaviour, the points with their handles, then the extra children.
bool AddRig(const std::string& name, const RigArguments& rig, const std::vector<PointSpec>& points, json& objects,
            std::string& error)
{
    ExpandedObjects out(objects);
    const Quaternionf identity(0, 0, 0, 1);
    out.AddGameObject(name, "", rig.m_Position, Yaw(rig.m_Yaw));
    // The given fields are written after "m_Enabled", so a rig may override it by naming it in
    // "fields".
    json pathFields = {{"m_Enabled", 1}};
    for (json::const_iterator it = rig.m_Fields.begin(); it != rig.m_Fields.end(); ++it)
        pathFields[it.key()] = it.value();
    out.AddComponent(name, "MonoBehaviour", pathFields, rig.m_Script);
    // Each parent is added before its children, and the points go in path order, with P0 first.
    // The extra children follow, so the points remain the root's first children.
    for (size_t i = 0; i < points.size(); ++i)
    {
        const std::string point = name + "/P" + std::to_string(i);
        out.AddGameObject(point, name, points[i].m_At, identity);
        out.AddComponent(point, "MonoBehaviour", {{"m_Enabled", 1}}, kPointScript);
        out.AddGameObject(point + "/In", point, points[i].m_In, identity);
        out.AddComponent(point + "/In", "MonoBehaviour", {{"m_Enabled", 1}, {"Side", kInSide}}, kHandleScript);
        out.AddGameObject(point + "/Out", point, points[i].m_Out, identity);
        out.AddComponent(point + "/Out", "MonoBehaviour", {{"m_Enabled", 1}, {"Side", kOutSide}}, kHandleScript);
    }
    for (const std::string& child : rig.m_Children)
        out.AddGameObject(name + "/" + child, name, Vector3f(0, 0, 0), identity);
    return out.Finish(error);
}

// A point of the lane's centre line `distance` metres from the start line, and the running
// direction there.
void OvalPoint(double radius, double distance, Vector3f& position, Vector3f& direction)
{
    // A lap is split into four stretches measured by u from the start line: home straight, east
    // curve, back straight, west curve. Lane 1, with radius 37.5 and straights of 100, has curves
    // of 117.8 and a lap of 435.6.
    const double straight = stadium::kStraight, half = straight * 0.5, curve = kPi * radius;
    const double lap = 2.0 * straight + 2.0 * curve;
    // fmod keeps the sign of its first argument, so a start behind the line needs one lap added:
    // -10 in lane 1 becomes 425.6. Distances beyond one lap wrap round the same way.
    double u = std::fmod(distance, lap);
    if (u < 0.0)
        u += lap;
    // At u equal to the straight's length the east curve takes over at angle -90 degrees, which
    // gives the same place, (half, -radius), and the same direction, +x, so the stretches join
    // without a jump.
    if (u < straight) // home straight, along +x
    {
        position = Vector3f(float(-half + u), 0, float(-radius));
        direction = Vector3f(1, 0, 0);
        return;
    }
    if (u >= straight + curve && u < 2.0 * straight + curve) // back straight, along -x
    {
        position = Vector3f(float(half - (u - straight - curve)), 0, float(radius));
        direction = Vector3f(-1, 0, 0);
        return;
    }
    // The curves, round the centres at x +50 and x -50.
    const bool east = u < straight + curve;
    // The east curve turns from -90 to +90 degrees and the west one from +90 to +270, where it
    // meets the start line again. Distance over radius is the angle travelled, so a metre along
    // the lane stays a metre.
    const double angle =
        east ? -0.5 * kPi + (u - straight) / radius : 0.5 * kPi + (u - 2.0 * straight - curve) / radius;
    position = Vector3f(float((east ? half : -half) + radius * std::cos(angle)), 0, float(radius * std::sin(angle)));
    direction = Vector3f(float(-std::sin(angle)), 0, float(std::cos(angle)));
}

// Lanes count from 1 and the path runs down the middle of each, hence the half: with an inner
// radius of 36.5 and lanes of 2, lane 1 gives 37.5 and lane 6 gives 47.5.
double LaneRadius(int lane)
{
    return stadium::kInnerRadius + (lane - 0.5) * stadium::kLaneWidth;
}
} // namespace

float OvalLapLength(int lane)
{
    return float(2.0 * stadium::kStraight + 2.0 * kPi * LaneRadius(lane));
}

bool ExpandPathRig(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    RigArguments rig;
    if (!ReadRigArguments(arguments, {"points"}, rig, error))
        return false;
    // A missing "points" falls back to null, which fails the array test and gets the same message
    // as a list that is too short.
    const json& list = arguments.value("points", json());
    if (!list.is_array() || list.size() < 2)
    {
        error = "\"points\" must list two or more points";
        return false;
    }
    std::vector<PointSpec> points(list.size());
    // Whether a handle was given is kept apart from its value, so an explicit [0, 0, 0] counts as
    // given and is not replaced by a computed one.
    std::vector<bool> hasIn(list.size(), false), hasOut(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i)
    {
        const json& entry = list[i];
        const std::string where = "\"points\"[" + std::to_string(i) + "]";
        if (entry.is_object())
        {
            for (json::const_iterator it = entry.begin(); it != entry.end(); ++it)
            {
                if (it.key() != "at" && it.key() != "in" && it.key() != "out")
                {
                    error = where + ": unknown key \"" + it.key() + "\"";
                    return false;
                }
            }
            hasIn[i] = entry.contains("in");
            hasOut[i] = entry.contains("out");
            if (!ReadVector(entry.value("at", json()), points[i].m_At) ||
                (hasIn[i] && !ReadVector(entry["in"], points[i].m_In)) ||
                (hasOut[i] && !ReadVector(entry["out"], points[i].m_Out)))
            {
                error = where + ": expected {\"at\": [x, y, z], \"in\": [x, y, z], \"out\": [x, y, z]}";
                return false;
            }
        }
        else if (!ReadVector(entry, points[i].m_At))
        {
            error = where + ": expected [x, y, z] or {\"at\", \"in\", \"out\"}";
            return false;
        }
    }
    // Handles left out: the other one mirrored, or a third of the way along the neighbours' line.
    const bool closed = IsSet(rig.m_Fields.value("Closed", json()));
    // Runs after every point has been read, since a left-out handle depends on the next point as
    // well as the previous one.
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i)
    {
        PointSpec& point = points[i];
        if (hasIn[i] != hasOut[i])
        {
            if (hasIn[i])
                point.m_Out = -point.m_In;
            else
                point.m_In = -point.m_Out;
            continue;
        }
        if (hasIn[i])
            continue;
        // Only an open path has ends. There the missing neighbour is replaced by the point itself,
        // so the difference below spans one gap instead of two.
        const bool first = i == 0 && !closed, last = i + 1 == count && !closed;
        // Adding count before the subtraction keeps the unsigned index from wrapping at i = 0; on
        // a closed path the first point's previous neighbour is then the last point.
        const Vector3f previous = first ? point.m_At : points[(i + count - 1) % count].m_At;
        const Vector3f next = last ? point.m_At : points[(i + 1) % count].m_At;
        // Two gaps divided by 6, or one gap by 3, both come to a third of the average gap. For an
        // open path at x 0, 3 and 9 the handles are 1, 1.5 and 2 long.
        const Vector3f tangent = (next - previous) / (first || last ? 3.0f : 6.0f);
        point.m_Out = tangent;
        point.m_In = -tangent;
    }
    return AddRig(name, rig, points, objects, error);
}

bool ExpandOvalPath(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    RigArguments rig;
    if (!ReadRigArguments(arguments, {"lane", "laps", "start"}, rig, error))
        return false;
    double lane = 1.0, laps = 1.0, start = 0.0;
    // The lane and laps are read as plain numbers first; the two checks below add what a range
    // cannot say, that a lane is whole and that laps exclude 0.
    if (!ReadNumber(arguments, "lane", 1.0, 1.0, double(stadium::kLanes), lane, error) ||
        !ReadNumber(arguments, "laps", 1.0, 0.0, 10.0, laps, error) ||
        !ReadNumber(arguments, "start", 0.0, -10000.0, 10000.0, start, error))
        return false;
    if (lane != std::floor(lane))
    {
        error = "\"lane\" must be a whole number";
        return false;
    }
    if (laps <= 0.0)
    {
        error = "\"laps\" must be above 0";
        return false;
    }
    const double radius = LaneRadius(int(lane));
    const double length = laps * OvalLapLength(int(lane));
    // Rounds up so that no segment exceeds the limit: one lap of lane 1, 435.6 m, gives 44
    // segments of about 9.9 m. The small subtraction keeps a rounding error on an exact multiple
    // from adding a segment, and the maximum keeps a tiny length from giving none.
    const int segments = std::max(1, int(std::ceil(length / kOvalSegmentLength - 1e-9)));
    const double step = length / segments;
    // One more point than segments. A whole lap therefore ends on a point of its own at the place
    // where it began.
    std::vector<PointSpec> points(segments + 1);
    std::vector<Vector3f> directions(segments + 1);
    for (int k = 0; k <= segments; ++k)
        OvalPoint(radius, start + k * step, points[k].m_At, directions[k]);
    // Each segment's handles: for a segment that turns by an angle a, handles of length
    // step * 4/3 tan(a/4) / a along the ends' directions follow a circular arc closely; a
    // straight one gets step / 3, which keeps the parameter's speed even along it.
    for (int k = 0; k < segments; ++k)
    {
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos yields
        // NaN; the clamp prevents that on straights.
        const double turn = std::acos(std::min(1.0, std::max(-1.0, double(Dot(directions[k], directions[k + 1])))));
        // The straight case also avoids dividing by a zero turn. In lane 1 a 9.9 m segment turns
        // 0.264 radians and gets handles of about 3.305 m, against 3.3 m on a straight.
        const float handle = float(turn < 1e-9 ? step / 3.0 : step * 4.0 / 3.0 * std::tan(turn / 4.0) / turn);
        points[k].m_Out = directions[k] * handle;
        points[k + 1].m_In = directions[k + 1] * -handle;
        // The first point's in handle and the last one's out handle belong to no segment of the
        // open path; mirroring them gives each end a matching pair. With a single segment both
        // conditions hold in the same pass.
        if (k == 0)
            points[0].m_In = -points[0].m_Out;
        if (k + 1 == segments)
            points[k + 1].m_Out = -points[k + 1].m_In;
    }
    return AddRig(name, rig, points, objects, error);
}
} // namespace paths
