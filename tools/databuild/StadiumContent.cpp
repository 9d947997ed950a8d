// The stadium kit and the implements. See StadiumContent.h.
#include "tools/databuild/StadiumContent.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Math/Color.h"
#include "tools/databuild/ContentExpansions.h"
#include "tools/databuild/MeshGenerators.h"
#include "tools/databuild/TextureContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using json = nlohmann::ordered_json;

namespace stadium
{
namespace
{
const float kPi = 3.14159265358979f;
const float kDeg2Rad = kPi / 180.0f;
// Markings lie this far above the surface they mark: enough for a 16-bit depth buffer at the
// distances the cameras keep.
const float kMarkLift = 0.06f;
const float kLaneLineWidth = 0.2f;

// The kit's flat colours; each becomes one "Diffuse" material per piece.
struct Colour
{
    const char* m_Name;
    float r, g, b;
};
enum ColourIndex
{
    kTrackRed, kInfield, kStand, kWhite, kMatBlue, kSand, kMetal, kDark, kBlack, kConcrete,
    kPoleBlue, kGripCord, kCrowd, kLine, kColourCount
};
const Colour kColours[kColourCount] = {
    {"TrackRed", 0.72f, 0.27f, 0.18f}, {"Infield", 0.28f, 0.58f, 0.24f}, {"Stand", 0.55f, 0.56f, 0.6f},
    {"White", 0.97f, 0.97f, 0.97f},    {"MatBlue", 0.12f, 0.3f, 0.75f},  {"Sand", 0.86f, 0.76f, 0.52f},
    {"Metal", 0.72f, 0.74f, 0.78f},    {"Dark", 0.2f, 0.2f, 0.22f},
    {"Black", 0.06f, 0.06f, 0.06f},    {"Concrete", 0.62f, 0.62f, 0.6f},
    {"PoleBlue", 0.15f, 0.45f, 0.9f},  {"GripCord", 0.35f, 0.22f, 0.12f}, {"Crowd", 1.0f, 1.0f, 1.0f},
    // Lines on the ground: lit like the rest, so a colour past 1 that the stages' sun and ambient
    // still bring to full white; "White" comes out a grey on the red surface.
    {"Line", 1.6f, 1.6f, 1.6f},
};

json Vec(const Vector3f& v)
{
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

Quaternionf Yaw(float degrees)
{
    const float half = degrees * kDeg2Rad * 0.5f;
    return Quaternionf(0, std::sin(half), 0, std::cos(half));
}

const Quaternionf kIdentity(0, 0, 0, 1);

struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DestroyEngineObject(mesh); }
};

// Flat-coloured shapes: triangles sorted by colour, one sub-mesh per colour in the order the
// colours are first used. Triangles face the way their vertices' normals point (clockwise seen
// from outside), as the built-in primitives do.
class FlatShapes
{
public:
    void Triangle(int colour, int a, int b, int c)
    {
        const Vector3f face = Cross(m_Positions[b] - m_Positions[a], m_Positions[c] - m_Positions[a]);
        if (SqrMagnitude(face) == 0.0f)
            return;
        if (Dot(face, m_Normals[a] + m_Normals[b] + m_Normals[c]) < 0.0f)
            std::swap(b, c);
        std::vector<uint32_t>& list = TrianglesOf(colour);
        list.insert(list.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
    }
    int Vertex(const Vector3f& position, const Vector3f& normal, float u = 0.0f, float v = 0.0f)
    {
        m_Positions.push_back(position);
        m_Normals.push_back(normal);
        m_UV.push_back(Vector2f(u, v));
        return int(m_Positions.size()) - 1;
    }
    // A quad of four corners in order around it, all with one normal.
    void Quad(int colour, const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d,
              const Vector3f& normal, const Vector2f& uvMin = Vector2f(0, 0), const Vector2f& uvMax = Vector2f(1, 1))
    {
        const int i = Vertex(a, normal, uvMin.x, uvMin.y);
        Vertex(b, normal, uvMax.x, uvMin.y);
        Vertex(c, normal, uvMax.x, uvMax.y);
        Vertex(d, normal, uvMin.x, uvMax.y);
        Triangle(colour, i, i + 1, i + 2);
        Triangle(colour, i, i + 2, i + 3);
    }
    // An axis-aligned box (in the frame turned by `yaw` degrees about y around `centre`).
    void Box(int colour, const Vector3f& centre, const Vector3f& size, float yaw = 0.0f)
    {
        const float c = std::cos(yaw * kDeg2Rad), s = std::sin(yaw * kDeg2Rad);
        // Unity's turn about y: x' = x cos + z sin, z' = -x sin + z cos.
        auto turn = [&](const Vector3f& v) { return Vector3f(v.x * c + v.z * s, v.y, -v.x * s + v.z * c); };
        const Vector3f h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
        {
            for (int sign = -1; sign <= 1; sign += 2)
            {
                Vector3f n(0, 0, 0), u(0, 0, 0), v(0, 0, 0);
                n[axis] = float(sign);
                u[(axis + 1) % 3] = 1.0f;
                v[(axis + 2) % 3] = 1.0f;
                Vector3f corners[4];
                const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k)
                {
                    const Vector3f local(n.x * h.x + (u.x * su[k] + v.x * sv[k]) * h.x,
                                         n.y * h.y + (u.y * su[k] + v.y * sv[k]) * h.y,
                                         n.z * h.z + (u.z * su[k] + v.z * sv[k]) * h.z);
                    corners[k] = centre + turn(local);
                }
                Quad(colour, corners[0], corners[1], corners[2], corners[3], turn(n));
            }
        }
    }
    // A flat strip on the plane y = `y` from `from` to `to` (x and z), `width` wide.
    void Strip(int colour, const Vector3f& from, const Vector3f& to, float width, float y)
    {
        Vector3f along = to - from;
        along.y = 0;
        const float length = Magnitude(along);
        if (length <= 0.0f)
            return;
        const Vector3f side = Vector3f(along.z, 0, -along.x) * (width * 0.5f / length);
        const Vector3f a(from.x, y, from.z), b(to.x, y, to.z);
        Quad(colour, a - side, b - side, b + side, a + side, Vector3f(0, 1, 0));
    }
    // A flat ring (or a disc with inner 0) around `centre` at height y, from angle a0 to a1
    // (degrees from +z towards +x).
    void Ring(int colour, const Vector3f& centre, float inner, float outer, float y, float a0 = 0.0f,
              float a1 = 360.0f, int segments = 48)
    {
        for (int k = 0; k < segments; ++k)
        {
            const float t0 = (a0 + (a1 - a0) * float(k) / float(segments)) * kDeg2Rad;
            const float t1 = (a0 + (a1 - a0) * float(k + 1) / float(segments)) * kDeg2Rad;
            const Vector3f d0(std::sin(t0), 0, std::cos(t0)), d1(std::sin(t1), 0, std::cos(t1));
            const Vector3f base(centre.x, y, centre.z);
            Quad(colour, base + d0 * inner, base + d1 * inner, base + d1 * outer, base + d0 * outer,
                 Vector3f(0, 1, 0));
        }
    }
    // A closed cylinder along y from `bottom` up `height`.
    void Cylinder(int colour, const Vector3f& bottom, float radius, float height, int segments = 12)
    {
        const Vector3f top = bottom + Vector3f(0, height, 0);
        const int capBottom = Vertex(bottom, Vector3f(0, -1, 0));
        const int capTop = Vertex(top, Vector3f(0, 1, 0));
        for (int k = 0; k < segments; ++k)
        {
            const float t0 = 2.0f * kPi * float(k) / float(segments), t1 = 2.0f * kPi * float(k + 1) / float(segments);
            const Vector3f d0(std::cos(t0), 0, std::sin(t0)), d1(std::cos(t1), 0, std::sin(t1));
            const int a = Vertex(bottom + d0 * radius, d0), b = Vertex(bottom + d1 * radius, d1);
            const int c = Vertex(top + d1 * radius, d1), d = Vertex(top + d0 * radius, d0);
            Triangle(colour, a, b, c);
            Triangle(colour, a, c, d);
            const int e = Vertex(bottom + d0 * radius, Vector3f(0, -1, 0)), f = Vertex(bottom + d1 * radius, Vector3f(0, -1, 0));
            Triangle(colour, capBottom, e, f);
            const int g = Vertex(top + d0 * radius, Vector3f(0, 1, 0)), h = Vertex(top + d1 * radius, Vector3f(0, 1, 0));
            Triangle(colour, capTop, g, h);
        }
    }
    void Sphere(int colour, const Vector3f& centre, float radius, int rings = 10, int segments = 16)
    {
        const int first = int(m_Positions.size());
        for (int r = 0; r <= rings; ++r)
        {
            const float phi = kPi * float(r) / float(rings);
            for (int s = 0; s <= segments; ++s)
            {
                const float theta = 2.0f * kPi * float(s) / float(segments);
                const Vector3f n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
                Vertex(centre + n * radius, n);
            }
        }
        for (int r = 0; r < rings; ++r)
        {
            for (int s = 0; s < segments; ++s)
            {
                const int a = first + r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
                Triangle(colour, a, b, d);
                Triangle(colour, a, d, c);
            }
        }
    }

    bool Empty() const { return m_Order.empty(); }
    const std::vector<int>& Colours() const { return m_Order; }

    bool Encode(const std::string& name, json& fields, std::string& error) const
    {
        std::unique_ptr<Mesh, MeshDeleter> mesh(
            static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault)));
        if (mesh == nullptr)
        {
            error = "the Mesh class is not registered";
            return false;
        }
        if (m_Positions.size() > size_t(Mesh::kMaxVertexCount))
        {
            error = name + " needs " + std::to_string(m_Positions.size()) + " vertices; a mesh takes " +
                    std::to_string(Mesh::kMaxVertexCount) + " at most";
            return false;
        }
        const int n = int(m_Positions.size());
        mesh->Clear();
        mesh->SetVertices(m_Positions.data(), n);
        mesh->SetNormals(m_Normals.data(), n);
        mesh->SetUV(m_UV.data(), n);
        mesh->SetSubMeshCount(int(std::max<size_t>(m_Triangles.size(), 1)));
        for (size_t i = 0; i < m_Triangles.size(); ++i)
            mesh->SetTriangles(m_Triangles[i].data(), int(m_Triangles[i].size()), int(i), false);
        mesh->RecalculateBounds();
        if (!EncodeMeshFields(*mesh, 0, fields, error))
            return false;
        fields["m_Name"] = name;
        return true;
    }

private:
    std::vector<uint32_t>& TrianglesOf(int colour)
    {
        for (size_t i = 0; i < m_Order.size(); ++i)
        {
            if (m_Order[i] == colour)
                return m_Triangles[i];
        }
        m_Order.push_back(colour);
        m_Triangles.emplace_back();
        return m_Triangles.back();
    }

    std::vector<Vector3f> m_Positions, m_Normals;
    std::vector<Vector2f> m_UV;
    std::vector<int> m_Order;
    std::vector<std::vector<uint32_t>> m_Triangles;
};

// One piece's objects: its hierarchy plus the materials its meshes share, one per colour.
class Piece
{
public:
    // The piece's root game object stands at the root's position, turned by its yaw.
    Piece(const std::string& name, json& objects, const Vector3f& position, const Quaternionf& rotation)
        : m_Name(name), m_Out(objects)
    {
        m_Out.AddGameObject(name, "", position, rotation);
    }

    ExpandedObjects& Out() { return m_Out; }

    std::string Material(int colour)
    {
        const std::string material = m_Name + ":" + kColours[colour].m_Name;
        if (std::find(m_Materials.begin(), m_Materials.end(), colour) == m_Materials.end())
        {
            m_Materials.push_back(colour);
            json textures = json::array();
            if (colour == kCrowd)
                textures.push_back({{"first", {{"name", "_MainTex"}}},
                                    {"second",
                                     {{"m_Texture", m_Name + ":CrowdSheet"},
                                      {"m_Scale", {{"x", 1}, {"y", 1}}},
                                      {"m_Offset", {{"x", 0}, {"y", 0}}}}}});
            const Colour& c = kColours[colour];
            m_Out.AddObject(material, "Material",
                            {{"m_Name", material},
                             {"m_Shader", "Diffuse"},
                             {"m_SavedProperties",
                              {{"m_TexEnvs", textures},
                               {"m_Floats", json::array()},
                               {"m_Colors",
                                {{{"first", {{"name", "_Color"}}},
                                  {"second", {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", 1.0f}}}}}}}}});
        }
        return material;
    }

    // The shapes as the mesh of the game object `path`, drawn by a mesh renderer.
    bool Draw(const std::string& path, const FlatShapes& shapes, std::string& error)
    {
        const std::string meshName = path + ":Mesh";
        json fields;
        const size_t slash = path.rfind('/');
        if (!shapes.Encode(slash == std::string::npos ? path : path.substr(slash + 1), fields, error))
            return false;
        m_Out.AddObject(meshName, "Mesh", fields);
        json materials = json::array();
        for (int colour : shapes.Colours())
            materials.push_back(Material(colour));
        m_Out.AddComponent(path, "MeshFilter", {{"m_Mesh", meshName}});
        m_Out.AddComponent(path, "MeshRenderer",
                           {{"m_Enabled", true}, {"m_CastShadows", false}, {"m_ReceiveShadows", false},
                            {"m_Materials", materials}});
        return true;
    }

    // A child game object of the root at `position`, drawing the shapes.
    bool DrawPart(const std::string& path, const Vector3f& position, const FlatShapes& shapes, std::string& error)
    {
        m_Out.AddGameObject(path, m_Name, position, kIdentity);
        return Draw(path, shapes, error);
    }

    void BoxCollider(const std::string& path, const Vector3f& centre, const Vector3f& size, bool trigger)
    {
        m_Out.AddComponent(path, "BoxCollider", {{"m_IsTrigger", trigger}, {"m_Size", Vec(size)}, {"m_Center", Vec(centre)}});
    }
    void Rigidbody(const std::string& path, float mass, float drag, float angularDrag, bool kinematic = false)
    {
        m_Out.AddComponent(path, "Rigidbody",
                           {{"m_Mass", mass},
                            {"m_Drag", drag},
                            {"m_AngularDrag", angularDrag},
                            {"m_UseGravity", true},
                            {"m_IsKinematic", kinematic}});
    }

private:
    std::string m_Name;
    ExpandedObjects m_Out;
    std::vector<int> m_Materials;
};

// The arguments every piece takes, plus its own; anything else is an error.
class PieceArguments
{
public:
    PieceArguments(const json& arguments, std::string& error) : m_Arguments(arguments), m_Error(error)
    {
        if (!arguments.is_null() && !arguments.is_object())
            m_Error = "expected the arguments as an object";
    }
    float Number(const char* key, float fallback, float minimum, float maximum)
    {
        m_Known.push_back(key);
        if (!m_Error.empty() || !m_Arguments.is_object() || !m_Arguments.contains(key))
            return fallback;
        const json& value = m_Arguments[key];
        if (!value.is_number() || !(value.get<double>() >= minimum && value.get<double>() <= maximum))
        {
            m_Error = std::string("\"") + key + "\" must be a number from " + std::to_string(minimum) + " to " +
                      std::to_string(maximum);
            return fallback;
        }
        return value.get<float>();
    }
    std::string Text(const char* key, const std::vector<std::string>& choices)
    {
        m_Known.push_back(key);
        if (!m_Error.empty())
            return std::string();
        const json value = m_Arguments.is_object() && m_Arguments.contains(key) ? m_Arguments[key] : json();
        if (value.is_string() && std::find(choices.begin(), choices.end(), value.get<std::string>()) != choices.end())
            return value.get<std::string>();
        m_Error = std::string("\"") + key + "\" must be one of";
        for (const std::string& choice : choices)
            m_Error += " \"" + choice + "\"";
        return std::string();
    }
    Vector3f Position()
    {
        m_Known.push_back("position");
        if (!m_Error.empty() || !m_Arguments.is_object() || !m_Arguments.contains("position"))
            return Vector3f(0, 0, 0);
        const json& value = m_Arguments["position"];
        if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
            !value[2].is_number())
        {
            m_Error = "\"position\" must be [x, y, z]";
            return Vector3f(0, 0, 0);
        }
        return Vector3f(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
    }
    bool Finish()
    {
        if (m_Error.empty() && m_Arguments.is_object())
        {
            for (auto it = m_Arguments.begin(); it != m_Arguments.end(); ++it)
            {
                if (std::find(m_Known.begin(), m_Known.end(), it.key()) == m_Known.end())
                {
                    m_Error = "unknown argument \"" + it.key() + "\"";
                    break;
                }
            }
        }
        return m_Error.empty();
    }

private:
    const json& m_Arguments;
    std::string& m_Error;
    std::vector<std::string> m_Known;
};

// The root every piece hangs under, placed by "position" and "yaw".
struct Root
{
    Vector3f m_Position;
    float m_Yaw;
};
Root ReadRoot(PieceArguments& read)
{
    Root root;
    root.m_Position = read.Position();
    root.m_Yaw = read.Number("yaw", 0.0f, -360.0f, 360.0f);
    return root;
}

// The home straight's inner edge and the loop around it, as the track mesh draws it: the point at
// `offset` outside the inner edge for each of `segments` steps of each half circle.
void TrackLoop(float offset, int segments, std::vector<Vector3f>& points, std::vector<Vector3f>& outward)
{
    for (int side = 0; side < 2; ++side)
    {
        const float centreX = side == 0 ? kStraight * 0.5f : -kStraight * 0.5f;
        for (int k = 0; k <= segments; ++k)
        {
            const float angle = kPi * (float(k) / float(segments) + (side == 0 ? -0.5f : 0.5f));
            const Vector3f direction(std::cos(angle), 0, std::sin(angle));
            points.push_back(Vector3f(centreX, 0, 0) + direction * (kInnerRadius + offset));
            outward.push_back(direction);
        }
    }
    points.push_back(points.front());
    outward.push_back(outward.front());
}

// Two sector lines from `centre` at ±half degrees about +z, from radius `from` to `to`, with
// distance arcs every `every` metres.
void Sector(FlatShapes& shapes, const Vector3f& centre, float half, float from, float to, float every)
{
    for (int sign = -1; sign <= 1; sign += 2)
    {
        const float a = float(sign) * half * kDeg2Rad;
        const Vector3f d(std::sin(a), 0, std::cos(a));
        shapes.Strip(kLine, centre + d * from, centre + d * to, 0.1f, kMarkLift);
    }
    for (float r = every; r <= to; r += every)
    {
        if (r > from)
            shapes.Ring(kLine, centre, r - 0.05f, r + 0.05f, kMarkLift, -half, half, 24);
    }
}

// A bar on pegs under `parent`: the holder at the peg height, the crossbar (a loose rigid body of
// `mass` kg resting on the pegs), the pegs, and the fall trigger that fills the space below the
// pegs down to the ground and the mat (it moves with the holder).
void AddBar(Piece& piece, const std::string& parent, const std::string& holder, const Vector3f& place, float length,
            float postX, float highest, float mass, std::string& error)
{
    ExpandedObjects& out = piece.Out();
    out.AddGameObject(holder, parent, place, kIdentity);

    const std::string crossbar = holder + "/Crossbar";
    out.AddGameObject(crossbar, holder, Vector3f(0, kBarThickness * 0.5f, 0), kIdentity);
    FlatShapes bar;
    const int stripes = int(std::lround(length / 0.5f));
    for (int k = 0; k < stripes; ++k)
    {
        const float x0 = -length * 0.5f + length * float(k) / float(stripes);
        // Drawn a little thicker than it collides, and striped black on white, so that it reads
        // against the track, the grass, the stands and the sky.
        bar.Box(k % 2 == 0 ? kWhite : kBlack, Vector3f(x0 + length / float(stripes) * 0.5f, 0, 0),
                Vector3f(length / float(stripes), kBarThickness * 1.5f, kBarThickness * 1.5f));
    }
    if (!piece.Draw(crossbar, bar, error))
        return;
    piece.Rigidbody(crossbar, mass, 0.0f, 0.05f);
    piece.BoxCollider(crossbar, Vector3f(0, 0, 0), Vector3f(length, kBarThickness, kBarThickness), false);

    // The pegs' tops are the holder's height; the bar's ends lie 4 cm onto them.
    for (int sign = -1; sign <= 1; sign += 2)
    {
        const std::string peg = holder + (sign < 0 ? "/LeftPeg" : "/RightPeg");
        const float inner = length * 0.5f - 0.04f;
        const Vector3f centre(float(sign) * (inner + postX) * 0.5f, -0.01f, 0);
        const Vector3f size(postX - inner, 0.02f, 0.06f);
        out.AddGameObject(peg, holder, centre, kIdentity);
        FlatShapes shape;
        shape.Box(kMetal, Vector3f(0, 0, 0), size);
        if (!piece.Draw(peg, shape, error))
            return;
        piece.BoxCollider(peg, Vector3f(0, 0, 0), size, false);
    }

    // Its top stays 5 cm below the resting bar; it reaches below the ground from the highest
    // setting and 4 m past the posts, 6 m in front and 8 m behind: over the ground, the mat and
    // the mounts.
    const std::string trigger = holder + "/FallTrigger";
    out.AddGameObject(trigger, holder, Vector3f(0, 0, 0), kIdentity);
    const float depth = highest + 1.0f;
    piece.BoxCollider(trigger, Vector3f(0, -0.05f - depth * 0.5f, 1.0f), Vector3f(2.0f * postX + 8.0f, depth, 14.0f),
                      true);
}

void Uprights(FlatShapes& shapes, float postX, float height, float z)
{
    for (int sign = -1; sign <= 1; sign += 2)
    {
        const float x = float(sign) * postX;
        shapes.Box(kMetal, Vector3f(x, height * 0.5f, z), Vector3f(0.05f, height, 0.05f));
        // The mount: a weighted base plate.
        shapes.Box(kDark, Vector3f(x, 0.03f, z), Vector3f(0.5f, 0.06f, 0.5f));
    }
}

bool Finish(Piece& piece, std::string& error)
{
    return error.empty() && piece.Out().Finish(error);
}

// Figures of the crowd sheet: 4 to a cell, heads, bodies and arms down (cell 0) or up (cell 1).
ColorRGBA32 CrowdTexel(int x, int y, int width, int height)
{
    const int cellWidth = width / 2;
    const bool armsUp = x >= cellWidth;
    const int figureWidth = std::max(cellWidth / 4, 1);
    const int figure = (x % cellWidth) / figureWidth;
    // Image rows run bottom up; fractions of the figure's box.
    const float fx = (float(x % figureWidth) + 0.5f) / float(figureWidth) - 0.5f;
    const float fy = (float(y) + 0.5f) / float(height);
    static const ColorRGBA32 kShirts[4] = {ColorRGBA32(200, 40, 40, 255), ColorRGBA32(240, 210, 40, 255),
                                           ColorRGBA32(40, 90, 200, 255), ColorRGBA32(240, 240, 240, 255)};
    const ColorRGBA32 shirt = kShirts[(figure + (armsUp ? 1 : 0)) % 4];
    const ColorRGBA32 skin(225, 180, 140, 255), seat(140, 142, 150, 255);
    const float headY = 0.62f, headR = 0.13f;
    if (fx * fx * 0.8f + (fy - headY) * (fy - headY) < headR * headR)
        return skin;
    if (fy < 0.48f && std::fabs(fx) < 0.28f)
        return shirt;
    const float armX = std::fabs(fx);
    if (!armsUp && fy < 0.45f && fy > 0.12f && armX >= 0.28f && armX < 0.4f)
        return shirt;
    if (armsUp && fy > 0.35f && fy < 0.95f && armX >= 0.28f && armX < 0.4f)
        return fy > 0.85f ? skin : shirt;
    return seat;
}
} // namespace

bool ExpandStadium(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    PieceArguments read(arguments, error);
    const Root root = ReadRoot(read);
    if (!read.Finish())
        return false;
    Piece piece(name, objects, root.m_Position, Yaw(root.m_Yaw));
    ExpandedObjects& out = piece.Out();

    // The running surface, infield and stand ring from the track generator.
    const std::string track = name + "/Track";
    out.AddGameObject(track, name, Vector3f(0, 0, 0), kIdentity);
    out.AddObject(track + ":Mesh", "Mesh", {{"m_Name", "Track"}}, "Track",
                  {{"straight", kStraight}, {"radius", kInnerRadius}, {"lanes", kLanes}, {"laneWidth", kLaneWidth},
                   {"curveSegments", 64}, {"stand", 1}});
    out.AddComponent(track, "MeshFilter", {{"m_Mesh", track + ":Mesh"}});
    out.AddComponent(track, "MeshRenderer",
                     {{"m_Enabled", true}, {"m_CastShadows", false}, {"m_ReceiveShadows", false},
                      {"m_Materials", {piece.Material(kTrackRed), piece.Material(kInfield), piece.Material(kStand)}}});

    // Lane lines on the lane edges, the start line of the home straight at x -50 and the finish
    // line at x 50. Wider than a real track's 5 cm: at 480 x 320 from the event cameras thinner
    // lines fall between pixels and the lanes break up.
    FlatShapes lines;
    for (int edge = 0; edge <= kLanes; ++edge)
    {
        std::vector<Vector3f> points, outward;
        TrackLoop(float(edge) * kLaneWidth, 64, points, outward);
        for (size_t i = 0; i + 1 < points.size(); ++i)
            lines.Strip(kLine, points[i], points[i + 1], kLaneLineWidth, kMarkLift);
    }
    // The apron between the outer lane and the foot of the stands.
    {
        std::vector<Vector3f> edge, outward;
        TrackLoop(float(kLanes) * kLaneWidth, 64, edge, outward);
        for (size_t i = 0; i + 1 < edge.size(); ++i)
        {
            const Vector3f a = edge[i], b = edge[i + 1];
            lines.Quad(kInfield, a, b, b + outward[i + 1] * 2.2f, a + outward[i] * 2.2f, Vector3f(0, 1, 0));
        }
    }
    const float inner = -kInnerRadius, outer = -kInnerRadius - float(kLanes) * kLaneWidth;
    lines.Strip(kLine, Vector3f(-kStraight * 0.5f, 0, inner), Vector3f(-kStraight * 0.5f, 0, outer), 0.3f, kMarkLift);
    lines.Strip(kLine, Vector3f(kStraight * 0.5f, 0, inner), Vector3f(kStraight * 0.5f, 0, outer), 0.3f, kMarkLift);
    if (!piece.DrawPart(name + "/LaneLines", Vector3f(0, 0, 0), lines, error))
        return false;

    // The crowd: rows of quads standing on the stand's slope, facing the track, each showing the
    // sheet's left cell (arms down); the right cell (arms up) is the other half of the texture.
    out.AddObject(name + ":CrowdSheet", "Texture2D", {{"m_Name", "CrowdSheet"}}, "CrowdSheet",
                  {{"width", 128}, {"height", 32}});
    FlatShapes crowd;
    const float standStart = float(kLanes) * kLaneWidth + 2.0f, standDepth = 20.0f, standHeight = 10.0f;
    for (int row = 0; row < 6; ++row)
    {
        const float offset = standStart + 1.5f + 3.0f * float(row);
        const float base = (offset - standStart) / standDepth * standHeight;
        std::vector<Vector3f> points, outward;
        TrackLoop(offset, 48, points, outward);
        float carried = 0.0f;
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            const Vector3f step = points[i + 1] - points[i];
            const float length = Magnitude(step);
            // Quads about 2.4 m wide, whole numbers of them per segment.
            const int count = std::max(1, int(std::lround((length + carried) / 2.4f)));
            carried = 0.0f;
            for (int k = 0; k < count; ++k)
            {
                const Vector3f a = points[i] + step * (float(k) / float(count));
                const Vector3f b = points[i] + step * (float(k + 1) / float(count));
                const Vector3f up(0, 1.2f, 0), lift(0, base, 0);
                crowd.Quad(kCrowd, a + lift, b + lift, b + lift + up, a + lift + up, -outward[i],
                           Vector2f(0, 0), Vector2f(0.5f, 1));
            }
        }
    }
    if (!piece.DrawPart(name + "/Crowd", Vector3f(0, 0, 0), crowd, error))
        return false;

    // The one collider under everything: its top is y 0. (Nothing draws it: the track's infield
    // and stands cover what any camera inside the stadium sees, and a surface just below them
    // would fight them in a 16-bit depth buffer.)
    const std::string ground = name + "/Ground";
    out.AddGameObject(ground, name, Vector3f(0, 0, 0), kIdentity);
    piece.BoxCollider(ground, Vector3f(0, -0.5f, 0), Vector3f(600, 1, 400), false);
    return Finish(piece, error);
}

// A landing mat: a solid box, its top where an athlete or a falling bar comes to rest.
bool AddMat(Piece& piece, const std::string& path, const Vector3f& size, const Vector3f& centre, std::string& error)
{
    FlatShapes shape;
    shape.Box(kMatBlue, Vector3f(0, 0, 0), size);
    if (!piece.DrawPart(path, centre, shape, error))
        return false;
    piece.BoxCollider(path, Vector3f(0, 0, 0), size, false);
    return true;
}

bool ExpandHighJump(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    PieceArguments read(arguments, error);
    const Root root = ReadRoot(read);
    const float highest = 2.6f;
    const float height = read.Number("height", 2.0f, 0.8f, highest);
    const int barTag = int(read.Number("barTag", 0.0f, 0.0f, 1.0e6f));
    if (!read.Finish())
        return false;
    Piece piece(name, objects, root.m_Position, Yaw(root.m_Yaw));
    // The athlete runs in from -z; the bar crosses x at z 0 and the mat lies behind it.
    const float postX = kHighJumpBarLength * 0.5f + 0.08f;
    FlatShapes fixed;
    fixed.Ring(kTrackRed, Vector3f(0, 0, 0), 0.0f, 18.0f, 0.03f, 180.0f - 80.0f, 180.0f + 80.0f, 32);
    Uprights(fixed, postX, 2.7f, 0.0f);
    if (!piece.DrawPart(name + "/Fan", Vector3f(0, 0, 0), fixed, error))
        return false;

    if (!AddMat(piece, name + "/Mat", Vector3f(5.0f, 0.7f, 4.0f), Vector3f(0, 0.35f, 0.3f + 2.0f), error))
        return false;

    // The bar object stays on the ground; its mount carries the pegs, the crossbar, the triggers
    // and the markers, and moves to set the height.
    const std::string bar = name + "/Bar", mount = bar + "/BarMount";
    piece.Out().AddGameObject(bar, name, Vector3f(0, 0, 0), kIdentity);
    if (barTag != 0)
        piece.Out().SetTag(bar, barTag);
    AddBar(piece, bar, mount, Vector3f(0, height, 0), kHighJumpBarLength, postX, highest, 2.0f, error);
    if (!error.empty())
        return false;
    // The fault volume: a thin slab under the crossbar between the uprights, its top 10 cm below
    // the bar, down to the ground at the lowest setting; the athlete's relay reports entering it.
    const float faultHeight = 1.2f;
    piece.Out().AddGameObject(mount + "/BarFault", mount, Vector3f(0, -0.1f - faultHeight * 0.5f, 0), kIdentity);
    piece.BoxCollider(mount + "/BarFault", Vector3f(0, 0, 0), Vector3f(kHighJumpBarLength - 0.2f, faultHeight, 0.16f),
                      true);
    // Small flags on the uprights at the bar's height; they go when the crossbar falls.
    for (int sign = -1; sign <= 1; sign += 2)
    {
        const std::string side = mount + (sign < 0 ? "/Left" : "/Right"), marker = side + "/BarMarker";
        piece.Out().AddGameObject(side, mount, Vector3f(float(sign) * (postX + 0.07f), 0.12f, 0), kIdentity);
        piece.Out().AddGameObject(marker, side, Vector3f(0, 0, 0), kIdentity);
        FlatShapes flag;
        flag.Box(kTrackRed, Vector3f(0, 0, 0), Vector3f(0.1f, 0.08f, 0.02f));
        if (!piece.Draw(marker, flag, error))
            return false;
    }
    return Finish(piece, error);
}

bool ExpandPoleVault(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    PieceArguments read(arguments, error);
    const Root root = ReadRoot(read);
    const float highest = 7.0f;
    const float height = read.Number("height", 4.5f, 2.0f, highest);
    const int barTag = int(read.Number("barTag", 0.0f, 0.0f, 1.0e6f));
    if (!read.Finish())
        return false;
    Piece piece(name, objects, root.m_Position, Yaw(root.m_Yaw));
    // The box's stop board is the root; the runway comes in from -z, the stands and the mat lie
    // beyond.
    const float postX = kPoleVaultBarLength * 0.5f + 0.08f, barZ = 0.4f;
    FlatShapes fixed;
    fixed.Strip(kTrackRed, Vector3f(0, 0, -41.0f), Vector3f(0, 0, -1.0f), 1.22f, 0.03f);
    fixed.Quad(kDark, Vector3f(-0.3f, kMarkLift, -1.0f), Vector3f(0.3f, kMarkLift, -1.0f),
               Vector3f(0.1f, kMarkLift, 0.0f), Vector3f(-0.1f, kMarkLift, 0.0f), Vector3f(0, 1, 0));
    // Tall enough for the highest setting.
    Uprights(fixed, postX, highest + 0.8f, barZ);
    if (!piece.DrawPart(name + "/Runway", Vector3f(0, 0, 0), fixed, error))
        return false;

    if (!AddMat(piece, name + "/Mat", Vector3f(6.0f, 0.8f, 5.0f), Vector3f(0, 0.4f, 0.2f + 2.5f), error))
        return false;

    // The bar object stays on the ground; its stand carries the pegs, the bar and the triggers and
    // moves to set the height.
    const std::string bar = name + "/Bar", stand = bar + "/BarStand";
    piece.Out().AddGameObject(bar, name, Vector3f(0, 0, barZ), kIdentity);
    if (barTag != 0)
        piece.Out().SetTag(bar, barTag);
    AddBar(piece, bar, stand, Vector3f(0, height, 0), kPoleVaultBarLength, postX, highest, 2.0f, error);
    if (!error.empty())
        return false;
    // The athlete's relay reports the volume under the bar between the uprights (a contact) and
    // the one beyond the bar's plane above it (the bar passed). The first is a thin slab in the
    // bar's plane: legs that come down close behind a cleared bar do not reach it.
    const float contactHeight = 1.5f;
    piece.Out().AddGameObject(stand + "/BarContactTrigger", stand, Vector3f(0, -0.1f - contactHeight * 0.5f, 0),
                              kIdentity);
    piece.BoxCollider(stand + "/BarContactTrigger", Vector3f(0, 0, 0),
                      Vector3f(kPoleVaultBarLength - 0.2f, contactHeight, 0.1f), true);
    piece.Out().AddGameObject(stand + "/BarPassTrigger", stand, Vector3f(0, 1.0f, 0.9f), kIdentity);
    piece.BoxCollider(stand + "/BarPassTrigger", Vector3f(0, 0, 0), Vector3f(kPoleVaultBarLength - 0.2f, 1.8f, 0.6f),
                      true);
    return Finish(piece, error);
}

bool ExpandLongJump(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    PieceArguments read(arguments, error);
    const Root root = ReadRoot(read);
    if (!read.Finish())
        return false;
    Piece piece(name, objects, root.m_Position, Yaw(root.m_Yaw));
    // The board's front edge is the root; the runway comes in from -z and the pit starts 1 m on.
    FlatShapes shapes;
    shapes.Strip(kTrackRed, Vector3f(0, 0, -40.0f), Vector3f(0, 0, 1.0f), 1.22f, 0.03f);
    shapes.Strip(kWhite, Vector3f(0, 0, -0.2f), Vector3f(0, 0, 0.0f), 1.22f, kMarkLift);
    shapes.Strip(kSand, Vector3f(0, 0, 1.0f), Vector3f(0, 0, 10.0f), 2.75f, 0.03f);
    // The pit's kerb.
    shapes.Strip(kConcrete, Vector3f(-1.45f, 0, 0.9f), Vector3f(-1.45f, 0, 10.1f), 0.15f, 0.04f);
    shapes.Strip(kConcrete, Vector3f(1.45f, 0, 0.9f), Vector3f(1.45f, 0, 10.1f), 0.15f, 0.04f);
    shapes.Strip(kConcrete, Vector3f(0, 0, 10.05f), Vector3f(0, 0, 10.2f), 3.05f, 0.04f);
    if (!piece.DrawPart(name + "/Runway", Vector3f(0, 0, 0), shapes, error))
        return false;
    return Finish(piece, error);
}

bool ExpandThrowingCircle(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    PieceArguments read(arguments, error);
    const Root root = ReadRoot(read);
    const std::string kind = read.Text("kind", {"discus", "shot"});
    if (!read.Finish())
        return false;
    const bool shot = kind == "shot";
    const float radius = shot ? 2.135f * 0.5f : 1.25f;
    Piece piece(name, objects, root.m_Position, Yaw(root.m_Yaw));
    FlatShapes shapes;
    shapes.Ring(kConcrete, Vector3f(0, 0, 0), 0.0f, radius, 0.03f);
    shapes.Ring(kLine, Vector3f(0, 0, 0), radius, radius + 0.06f, kMarkLift);
    const float half = 34.92f * 0.5f;
    Sector(shapes, Vector3f(0, 0, 0), half, radius + 0.06f, shot ? 25.0f : 80.0f, shot ? 5.0f : 10.0f);
    if (shot)
    {
        // The stop board at the front: a white curb that no implement can perch on (drawn only).
        for (int k = 0; k < 8; ++k)
        {
            const float a = (-30.0f + 60.0f * (float(k) + 0.5f) / 8.0f);
            const Vector3f d(std::sin(a * kDeg2Rad), 0, std::cos(a * kDeg2Rad));
            shapes.Box(kWhite, d * (radius + 0.06f + 0.056f) + Vector3f(0, 0.05f, 0), Vector3f(0.16f, 0.1f, 0.112f), a);
        }
    }
    if (!piece.DrawPart(name + "/Circle", Vector3f(0, 0, 0), shapes, error))
        return false;
    return Finish(piece, error);
}

bool ExpandJavelinRunway(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    PieceArguments read(arguments, error);
    const Root root = ReadRoot(read);
    if (!read.Finish())
        return false;
    Piece piece(name, objects, root.m_Position, Yaw(root.m_Yaw));
    // The root is the arc's centre; the runway comes in from -z and ends at the 8 m arc.
    FlatShapes shapes;
    const float arcRadius = 8.0f, half = 28.96f * 0.5f;
    const float arcHalf = std::asin(2.0f / arcRadius) / kDeg2Rad;
    shapes.Strip(kTrackRed, Vector3f(0, 0, -25.0f), Vector3f(0, 0, arcRadius * std::cos(arcHalf * kDeg2Rad)), 4.0f, 0.03f);
    shapes.Ring(kLine, Vector3f(0, 0, 0), arcRadius - 0.07f, arcRadius, kMarkLift, -half, half, 24);
    shapes.Strip(kLine, Vector3f(-2.0f, 0, -25.0f), Vector3f(-2.0f, 0, 7.7f), 0.1f, kMarkLift);
    shapes.Strip(kLine, Vector3f(2.0f, 0, -25.0f), Vector3f(2.0f, 0, 7.7f), 0.1f, kMarkLift);
    Sector(shapes, Vector3f(0, 0, 0), half, arcRadius, 100.0f, 10.0f);
    if (!piece.DrawPart(name + "/Runway", Vector3f(0, 0, 0), shapes, error))
        return false;
    return Finish(piece, error);
}

bool ExpandHurdle(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    PieceArguments read(arguments, error);
    const Root root = ReadRoot(read);
    if (!read.Finish())
        return false;
    Piece piece(name, objects, root.m_Position, Yaw(root.m_Yaw));
    ExpandedObjects& out = piece.Out();
    // Runners come from -x. The rail crosses z at x 0, 1.0 m high; the feet point back towards
    // the runners, so a knock tips the hurdle over its front edge.
    const float halfWidth = 0.6f, footLength = 0.5f;
    FlatShapes shapes;
    for (int k = 0; k < 5; ++k)
    {
        const float z0 = -halfWidth + 2.0f * halfWidth * float(k) / 5.0f;
        shapes.Box(k % 2 == 0 ? kWhite : kBlack, Vector3f(0, kHurdleHeight - 0.035f, z0 + halfWidth / 5.0f),
                   Vector3f(0.02f, 0.07f, 2.0f * halfWidth / 5.0f));
    }
    for (int sign = -1; sign <= 1; sign += 2)
    {
        const float z = float(sign) * (halfWidth - 0.02f);
        shapes.Box(kMetal, Vector3f(0.0f, kHurdleHeight * 0.5f, z), Vector3f(0.03f, kHurdleHeight, 0.035f));
        shapes.Box(kDark, Vector3f(-footLength * 0.5f, 0.015f, z), Vector3f(footLength, 0.03f, 0.04f));
    }
    if (!piece.Draw(name, shapes, error))
        return false;
    // A light body of two boxes: the rail that legs knock and the base that carries the weight
    // (the boxes weigh by volume, so the base holds most of it and the hurdle stands).
    piece.Rigidbody(name, 2.0f, 0.0f, 0.05f);
    const std::string rail = name + "/Rail", base = name + "/Base";
    out.AddGameObject(rail, name, Vector3f(0, kHurdleHeight - 0.035f, 0), kIdentity);
    piece.BoxCollider(rail, Vector3f(0, 0, 0), Vector3f(0.03f, 0.07f, 2.0f * halfWidth), false);
    out.AddGameObject(base, name, Vector3f(-footLength * 0.5f, 0.015f, 0), kIdentity);
    piece.BoxCollider(base, Vector3f(0, 0, 0), Vector3f(footLength, 0.03f, 2.0f * halfWidth), false);
    out.AddComponent(name, "MonoBehaviour", {{"m_Enabled", 1}}, "HurdlesEvent.HurdleObstacle");
    return Finish(piece, error);
}

bool ExpandEquipment(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    PieceArguments read(arguments, error);
    const std::string kind = read.Text("kind", {"Discus", "Shot", "Javelin", "Pole", "FreePole"});
    if (!read.Finish())
        return false;
    Piece piece(name, objects, Vector3f(0, 0, 0), kIdentity);
    ExpandedObjects& out = piece.Out();
    FlatShapes shapes;
    if (kind == "Discus")
    {
        // 22 cm across, 4.5 cm thick, centred on its pivot.
        shapes.Cylinder(kMetal, Vector3f(0, -0.0225f, 0), 0.11f, 0.045f, 24);
        shapes.Cylinder(kDark, Vector3f(0, -0.024f, 0), 0.045f, 0.048f, 16);
        if (!piece.Draw(name, shapes, error))
            return false;
        // Kinematic in the hand; its body behaviour makes it dynamic at the release.
        piece.Rigidbody(name, 0.48f, 0.0f, 0.5f, true);
        piece.BoxCollider(name, Vector3f(0, 0, 0), Vector3f(0.2f, 0.045f, 0.2f), false);
        out.AddComponent(name, "MonoBehaviour", {{"m_Enabled", 1}}, "DiscusEvent.DiscusBody");
    }
    else if (kind == "Shot")
    {
        shapes.Sphere(kDark, Vector3f(0, 0, 0), 0.06f);
        if (!piece.Draw(name, shapes, error))
            return false;
        // Kinematic in the hand; its body behaviour makes it dynamic at the release.
        piece.Rigidbody(name, 0.76f, 0.0f, 0.5f, true);
        out.AddComponent(name, "SphereCollider", {{"m_IsTrigger", false}, {"m_Radius", 0.06f}, {"m_Center", Vec(Vector3f(0, 0, 0))}});
        out.AddComponent(name, "MonoBehaviour", {{"m_Enabled", 1}}, "ShotputEvent.ShotBody");
    }
    else if (kind == "Javelin")
    {
        // 2.6 m along +y, the pivot at the grip: the tail 1.1 m behind it, the tip 1.5 m ahead.
        shapes.Cylinder(kWhite, Vector3f(0, -1.1f, 0), 0.0125f, 2.3f, 8);
        shapes.Cylinder(kMetal, Vector3f(0, 1.2f, 0), 0.009f, 0.3f, 8);
        shapes.Cylinder(kGripCord, Vector3f(0, -0.08f, 0), 0.015f, 0.16f, 8);
        if (!piece.Draw(name, shapes, error))
            return false;
        // Held kinematic until released, without drag. Its one collider is a trigger: a solid
        // shaft would hold the grip above the landing height when the tip hits the ground first.
        piece.Rigidbody(name, 0.81f, 0.0f, 0.5f, true);
        out.AddComponent(name, "CapsuleCollider",
                         {{"m_IsTrigger", true}, {"m_Radius", 0.02f}, {"m_Height", 2.6f}, {"m_Direction", 1},
                          {"m_Center", Vec(Vector3f(0, 0.2f, 0))}});
    }
    else if (kind == "Pole")
    {
        // Carried: the plant end at the pivot, 4.6 m along +y, the top hand's grip 4.1 m up.
        shapes.Cylinder(kPoleBlue, Vector3f(0, 0, 0), 0.02f, 4.6f, 8);
        shapes.Cylinder(kGripCord, Vector3f(0, 3.9f, 0), 0.023f, 0.5f, 8);
        if (!piece.Draw(name, shapes, error))
            return false;
        out.AddComponent(name, "Animation",
                         {{"m_Enabled", 1}, {"m_Animation", nullptr}, {"m_Animations", json::array()},
                          {"m_WrapMode", 0}, {"m_PlayAutomatically", true}, {"m_AnimatePhysics", true},
                          {"m_AnimateOnlyIfVisible", false}});
        out.AddGameObject(name + "/Grip", name, Vector3f(0, 4.1f, 0), kIdentity);
    }
    else
    {
        // Released: placed at the carried pole's grip, so its pivot is the grip.
        shapes.Cylinder(kPoleBlue, Vector3f(0, -4.1f, 0), 0.02f, 4.6f, 8);
        shapes.Cylinder(kGripCord, Vector3f(0, -0.2f, 0), 0.023f, 0.5f, 8);
        if (!piece.Draw(name, shapes, error))
            return false;
        piece.Rigidbody(name, 2.5f, 0.0f, 0.2f);
        out.AddComponent(name, "CapsuleCollider",
                         {{"m_IsTrigger", false}, {"m_Radius", 0.025f}, {"m_Height", 4.6f}, {"m_Direction", 1},
                          {"m_Center", Vec(Vector3f(0, -1.8f, 0))}});
    }
    return Finish(piece, error);
}

bool GenerateCrowdSheet(const json& arguments, json& fields, std::string& error)
{
    PieceArguments read(arguments, error);
    const int width = int(read.Number("width", 128, 8, 2048));
    const int height = int(read.Number("height", 64, 4, 2048));
    if (!read.Finish())
        return false;
    if (width % 8 != 0)
    {
        error = "\"width\" must be a multiple of 8 (two cells of four figures)";
        return false;
    }
    Image picture(width, height, kTexFormatRGBA32);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const ColorRGBA32 texel = CrowdTexel(x, y, width, height);
            std::memcpy(picture.GetRowPtr(y) + x * 4, &texel, 4);
        }
    }
    return MakeTextureFields(kClassIDTexture2D, {&picture}, "", false, fields, error);
}
} // namespace stadium
