// Generated meshes. Shapes are built as lists of vertices and triangles; each triangle is turned
// to face the way its vertices' normals point (clockwise seen from outside), and triangles of
// no area (at the poles) are left out.
#include "tools/databuild/MeshGenerators.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using json = nlohmann::ordered_json;

namespace
{
const float kPi = 3.14159265358979f;

// One corner as it goes into the mesh's parallel arrays; Commit splits it into positions, normals,
// UVs and tangents.
struct Vertex
{
    Vector3f position;
    Vector3f normal;
    Vector2f uv;
    Vector4f tangent;
};

// Collects vertices and one index list per sub-mesh, then writes them to a mesh in Commit.
// Vertices are only appended, so an index handed out by AddVertex stays valid until then.
class ShapeBuilder
{
public:
    int AddVertex(const Vertex& vertex)
    {
        m_Vertices.push_back(vertex);
        return static_cast<int>(m_Vertices.size()) - 1;
    }
    // The order of b and c does not matter to callers, since the winding is settled here from the
    // normals. All three vertices must have been added before.
    void AddTriangle(int subMesh, int a, int b, int c)
    {
        // The cross product points to the side from which a, b, c run in front-face order. With a
        // = (0,0,0), b = (0,0,1), c = (1,0,0) it is (0,1,0), so that order faces up.
        const Vector3f face =
            Cross(m_Vertices[b].position - m_Vertices[a].position, m_Vertices[c].position - m_Vertices[a].position);
        // The test is exact: just a cross product of precisely zero is dropped, and that happens
        // before the sub-mesh's list is made.
        if (SqrMagnitude(face) == 0.0f)
            return;
        // Only the sign of the dot product below counts, so the sum of the normals need not be
        // averaged or normalised.
        const Vector3f expected = m_Vertices[a].normal + m_Vertices[b].normal + m_Vertices[c].normal;
        // Swapping two corners reverses the winding. A dot product of exactly 0 keeps the order
        // given.
        if (Dot(face, expected) < 0.0f)
            std::swap(b, c);
        // Lists are made on demand up to this number, so a list's place is its sub-mesh number and
        // a skipped number gets an empty list.
        if (m_Triangles.size() <= static_cast<size_t>(subMesh))
            m_Triangles.resize(static_cast<size_t>(subMesh) + 1);
        m_Triangles[subMesh].insert(m_Triangles[subMesh].end(),
                                    {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
    }
    // Two triangles over the cell (a, b, c, d) of a grid, a and d opposite.
    void AddQuad(int subMesh, int a, int b, int c, int d)
    {
        // Both halves share the diagonal a-d. They may be wound differently here, because
        // AddTriangle turns each one by itself.
        AddTriangle(subMesh, a, b, d);
        AddTriangle(subMesh, a, d, c);
    }
    // A grid of rows x columns vertices made by `make` (row, column), joined into quads.
    void AddGrid(int subMesh, int rows, int columns, const std::function<Vertex(int, int)>& make)
    {
        // Vertices added earlier shift this grid's indices, so a grid can follow other parts in
        // the same builder.
        const int first = static_cast<int>(m_Vertices.size());
        for (int r = 0; r < rows; ++r)
        {
            for (int c = 0; c < columns; ++c)
                AddVertex(make(r, c));
        }
        // Cells lie between neighbouring rows and columns: rows x columns vertices give (rows - 1)
        // x (columns - 1) quads, and a single row gives none.
        for (int r = 0; r + 1 < rows; ++r)
        {
            for (int c = 0; c + 1 < columns; ++c)
            {
                // Vertices were added row by row. With first 0, 25 columns, r 1 and c 2, a is 27
                // and the quad is 27, 28, 52, 53.
                const int a = first + r * columns + c;
                AddQuad(subMesh, a, a + 1, a + columns, a + columns + 1);
            }
        }
    }
    // Read before adding a part, this is the index its first vertex will get.
    size_t GetVertexCount() const { return m_Vertices.size(); }

    // Vertices no triangle uses (the seam ends of the pole rows) are left out.
    void Commit(Mesh& mesh) const
    {
        // Per vertex: -1 while no triangle uses it, 0 once one does, and from the loop below its
        // index in the committed mesh.
        std::vector<int> remap(m_Vertices.size(), -1);
        for (const std::vector<uint32_t>& triangles : m_Triangles)
        {
            for (uint32_t index : triangles)
                remap[index] = 0;
        }
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uv;
        std::vector<Vector4f> tangents;
        for (size_t i = 0; i < m_Vertices.size(); ++i)
        {
            if (remap[i] < 0)
                continue;
            // The size before the push is the new index, so kept vertices close up in their old
            // order: if 0 and 2 are used and 1 is not, 2 becomes 1. The mark is tested before it
            // is overwritten, so a new index of 0 causes no mix-up.
            remap[i] = static_cast<int>(positions.size());
            const Vertex& v = m_Vertices[i];
            positions.push_back(v.position);
            normals.push_back(v.normal);
            uv.push_back(v.uv);
            tangents.push_back(v.tangent);
        }
        // The indices are rewritten in a copy, which leaves the builder itself unchanged.
        std::vector<std::vector<uint32_t>> subMeshes = m_Triangles;
        for (std::vector<uint32_t>& triangles : subMeshes)
        {
            // Each index here was marked in the first loop, so its remap entry is never -1.
            for (uint32_t& index : triangles)
                index = static_cast<uint32_t>(remap[index]);
        }
        mesh.Clear();
        const int n = static_cast<int>(positions.size());
        mesh.SetVertices(positions.data(), n);
        mesh.SetNormals(normals.data(), n);
        mesh.SetUV(uv.data(), n);
        mesh.SetTangents(tangents.data(), n);
        // A shape whose triangles were all dropped, such as a box of size 0, has no lists but
        // still sets one sub-mesh.
        mesh.SetSubMeshCount(static_cast<int>(std::max<size_t>(subMeshes.size(), 1)));
        for (size_t i = 0; i < subMeshes.size(); ++i)
            mesh.SetTriangles(subMeshes[i].data(), static_cast<int>(subMeshes[i].size()), static_cast<int>(i), false);
        mesh.RecalculateBounds();
    }

private:
    // In the order added, including those that Commit may leave out.
    std::vector<Vertex> m_Vertices;
    // Indexed by sub-mesh; three entries to a triangle, counting into m_Vertices and not into the
    // committed mesh.
    std::vector<std::vector<uint32_t>> m_Triangles;
};

// The tangent's fourth component is -1 for every vertex made here; BuildSkinnedTubeMesh writes the
// same value itself.
Vertex MakeVertex(const Vector3f& position, const Vector3f& normal, float u, float v, const Vector3f& tangent)
{
    return Vertex{position, normal, Vector2f(u, v), Vector4f{tangent.x, tangent.y, tangent.z, -1.0f}};
}

// A surface of revolution around y: each row is (angle from +y, y offset), swept `segments` times
// around with a seam column repeated for the UVs.
void AddRevolution(ShapeBuilder& shape, float radius, const std::vector<std::pair<float, float>>& rows, int segments,
                   float totalHeight)
{
    // The extra column stands where the first one does but has u 1 instead of 0. Without it the
    // last strip would run its texture backwards from nearly 1 to 0.
    shape.AddGrid(0, static_cast<int>(rows.size()), segments + 1,
                  [&](int r, int c)
                  {
                      // The normal depends on the row's angle alone and the offset only moves the
                      // position, so two rows of equal angle and different offset make a straight
                      // upright band.
                      const float theta = rows[r].first;
                      const float phi = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
                      const Vector3f normal(std::sin(theta) * std::cos(phi), std::cos(theta),
                                            std::sin(theta) * std::sin(phi));
                      const Vector3f position = normal * radius + Vector3f(0, rows[r].second, 0);
                      // Maps y from -totalHeight / 2 .. totalHeight / 2 to 0 .. 1: for a sphere of
                      // radius 0.5 (total height 1), y 0.5 gives 1 and y 0 gives 0.5.
                      const float v = (position.y + totalHeight * 0.5f) / totalHeight;
                      // The tangent is the direction in which phi, and so u, grows. It does not
                      // use theta, so it has length 1 at the poles too.
                      return MakeVertex(position, normal, static_cast<float>(c) / static_cast<float>(segments), v,
                                        Vector3f(-std::sin(phi), 0, std::cos(phi)));
                  });
}

// A flat disc of `segments` edges facing `up` (+1 or -1) at height y.
void AddCap(ShapeBuilder& shape, float radius, float y, float up, int segments)
{
    // The cap has vertices of its own even where it meets a side wall: the normals differ there,
    // which keeps the edge sharp.
    const Vector3f normal(0, up, 0);
    const int centre = shape.AddVertex(MakeVertex(Vector3f(0, y, 0), normal, 0.5f, 0.5f, Vector3f(1, 0, 0)));
    const int first = static_cast<int>(shape.GetVertexCount());
    // One rim vertex more than there are edges: the last repeats the first, so the fan below needs
    // no wrap-around.
    for (int c = 0; c <= segments; ++c)
    {
        const float phi = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
        const float x = std::cos(phi), z = std::sin(phi);
        // The disc is laid flat into the unit UV square: the rim point at x 1, z 0 gets (1, 0.5).
        shape.AddVertex(MakeVertex(Vector3f(x * radius, y, z * radius), normal, 0.5f + x * 0.5f, 0.5f + z * 0.5f,
                                   Vector3f(1, 0, 0)));
    }
    // The same order serves caps facing up and down; AddTriangle turns the triangles by the
    // normal.
    for (int c = 0; c < segments; ++c)
        shape.AddTriangle(0, centre, first + c, first + c + 1);
}
} // namespace

// Each face gets four vertices of its own, 24 in all, so that normals and UVs are not shared
// across the edges.
void BuildBoxMesh(Mesh& mesh, float size)
{
    ShapeBuilder shape;
    const float h = size * 0.5f;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (float side : {1.0f, -1.0f})
        {
            const Vector3f normal = axes[axis] * side;
            // The face's two other axes, taken in cyclic order: for y (axis 1) u is z and v is x.
            const Vector3f u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            const int first = static_cast<int>(shape.GetVertexCount());
            for (int corner = 0; corner < 4; ++corner)
            {
                // Bit 0 of the corner picks the side along u, bit 1 the side along v. Corners 0
                // and 3 are therefore opposite, as AddQuad needs.
                const float su = (corner & 1) ? 1.0f : -1.0f, sv = (corner & 2) ? 1.0f : -1.0f;
                shape.AddVertex(
                    MakeVertex((normal + u * su + v * sv) * h, normal, (su + 1) * 0.5f, (sv + 1) * 0.5f, u));
            }
            shape.AddQuad(0, first, first + 1, first + 2, first + 3);
        }
    }
    shape.Commit(mesh);
}

// rings + 1 rows at even angles from the top (0) to the bottom (pi), none of them offset; with 16
// rings, row 8 is the equator. Both counts are divisors and must not be 0.
void BuildSphereMesh(Mesh& mesh, float radius, int rings, int segments)
{
    std::vector<std::pair<float, float>> rows;
    for (int r = 0; r <= rings; ++r)
        rows.push_back(std::make_pair(kPi * static_cast<float>(r) / static_cast<float>(rings), 0.0f));
    ShapeBuilder shape;
    AddRevolution(shape, radius, rows, segments, radius * 2.0f);
    shape.Commit(mesh);
}

void BuildCapsuleMesh(Mesh& mesh, float radius, float height, int rings, int segments)
{
    // Two hemispheres whose equators are joined by the straight band.
    const float offset = std::max(height * 0.5f - radius, 0.0f);
    // Rings are shared evenly between the hemispheres, at least one each; an odd count loses one,
    // so 17 gives 8 and 8.
    const int half = std::max(rings / 2, 1);
    std::vector<std::pair<float, float>> rows;
    // The top hemisphere runs from the pole to the equator, raised by the offset. With radius 0.5
    // and height 2 the offset is 0.5: the pole is at y 1, this equator at 0.5.
    for (int r = 0; r <= half; ++r)
        rows.push_back(std::make_pair(0.5f * kPi * static_cast<float>(r) / static_cast<float>(half), offset));
    // The equator angle comes a second time, now lowered, and the grid cells between the two
    // equator rows are the band. If the offset is 0 those rows coincide and AddTriangle drops the
    // band.
    for (int r = 0; r <= half; ++r)
        rows.push_back(std::make_pair(0.5f * kPi * (1.0f + static_cast<float>(r) / static_cast<float>(half)), -offset));
    ShapeBuilder shape;
    AddRevolution(shape, radius, rows, segments, height);
    shape.Commit(mesh);
}

// The side is a grid of two rows with horizontal normals, and each cap adds its own rim and
// centre: 24 segments make 50 side and 52 cap vertices.
void BuildCylinderMesh(Mesh& mesh, float radius, float height, int segments)
{
    ShapeBuilder shape;
    const float h = height * 0.5f;
    shape.AddGrid(0, 2, segments + 1,
                  [&](int r, int c)
                  {
                      const float phi = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
                      const Vector3f normal(std::cos(phi), 0, std::sin(phi));
                      return MakeVertex(normal * radius + Vector3f(0, r == 0 ? h : -h, 0), normal,
                                        static_cast<float>(c) / static_cast<float>(segments), r == 0 ? 1.0f : 0.0f,
                                        Vector3f(-std::sin(phi), 0, std::cos(phi)));
                  });
    AddCap(shape, radius, h, 1.0f, segments);
    AddCap(shape, radius, -h, -1.0f, segments);
    shape.Commit(mesh);
}

// Size 10 with 10 divisions gives 11 x 11 vertices, x and z running from -5 to 5 in steps of 1.
// `divisions` is a divisor and must be at least 1.
void BuildPlaneMesh(Mesh& mesh, float size, int divisions)
{
    ShapeBuilder shape;
    shape.AddGrid(0, divisions + 1, divisions + 1,
                  [&](int r, int c)
                  {
                      const float u = static_cast<float>(c) / static_cast<float>(divisions);
                      const float v = static_cast<float>(r) / static_cast<float>(divisions);
                      return MakeVertex(Vector3f((u - 0.5f) * size, 0, (v - 0.5f) * size), Vector3f(0, 1, 0), u, v,
                                        Vector3f(1, 0, 0));
                  });
    shape.Commit(mesh);
}

// Fills the arrays directly instead of through ShapeBuilder, so the vertex count is exactly rings
// x sides and the winding is fixed by hand. `rings` must be at least 2, since rings - 1 is a
// divisor.
void BuildSkinnedTubeMesh(Mesh& mesh, float radius, float length, int rings, int sides, int bones)
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uv;
    std::vector<Vector4f> tangents;
    std::vector<BoneInfluence> skin;
    // With a single bone this is 0, which puts every ring at that bone.
    const int lastBone = std::max(bones - 1, 0);
    for (int r = 0; r < rings; ++r)
    {
        const float v = static_cast<float>(r) / static_cast<float>(rings - 1);
        const float y = v * length;
        // Bone units along the axis; bones within 2 units share the vertex, nearer ones more.
        const float t = v * static_cast<float>(lastBone);
        const int nearest = static_cast<int>(std::floor(t));
        std::vector<std::pair<float, int>> weights;
        float total = 0.0f;
        // With t between `nearest` and the next bone, these four are the only ones less than 2
        // units away.
        for (int bone = nearest - 1; bone <= nearest + 2; ++bone)
        {
            // Near the ends of the chain fewer than four bones remain; the division by `total`
            // still makes their weights sum to 1.
            if (bone < 0 || bone > lastBone)
                continue;
            // For t 1.5 with five bones, bones 0 to 3 get 0.5, 1.5, 1.5 and 0.5; divided by the
            // total of 4 that is 0.125, 0.375, 0.375 and 0.125.
            const float weight = std::max(2.0f - std::fabs(t - static_cast<float>(bone)), 0.0f);
            weights.push_back(std::make_pair(weight, bone));
            total += weight;
        }
        // Stable, so bones of equal weight stay in index order and the result is the same on each
        // run: the example above sorts to bones 1, 2, 0, 3.
        std::stable_sort(weights.begin(), weights.end(),
                         [](const std::pair<float, int>& a, const std::pair<float, int>& b)
                         { return a.first > b.first; });
        // Slots not filled below keep weight 0 and bone 0.
        BoneInfluence influence = {};
        for (size_t i = 0; i < weights.size() && i < 4; ++i)
        {
            influence.weight[i] = total > 0.0f ? weights[i].first / total : (i == 0 ? 1.0f : 0.0f);
            influence.boneIndex[i] = weights[i].second;
        }
        // The weights depend on height alone, so the whole ring shares one influence.
        for (int s = 0; s < sides; ++s)
        {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
            const Vector3f normal(std::cos(phi), 0, std::sin(phi));
            positions.push_back(normal * radius + Vector3f(0, y, 0));
            normals.push_back(normal);
            uv.push_back(Vector2f(static_cast<float>(s) / static_cast<float>(sides), v));
            tangents.push_back(Vector4f{-std::sin(phi), 0.0f, std::cos(phi), -1.0f});
            skin.push_back(influence);
        }
    }
    // Front faces clockwise from outside, as the cylinder's.
    std::vector<uint32_t> indices;
    for (int r = 0; r + 1 < rings; ++r)
    {
        for (int s = 0; s < sides; ++s)
        {
            // a and b lie on the upper ring, c and d below them. The modulo closes the tube: with
            // 12 sides, r 0 and s 11 give a 23, b 12, c 11, d 0.
            const uint32_t a = static_cast<uint32_t>((r + 1) * sides + s);
            const uint32_t b = static_cast<uint32_t>((r + 1) * sides + (s + 1) % sides);
            const uint32_t c = static_cast<uint32_t>(r * sides + s);
            const uint32_t d = static_cast<uint32_t>(r * sides + (s + 1) % sides);
            // In this order Cross(b - a, d - a) points outwards, the condition AddTriangle
            // enforces for the other shapes.
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
    std::vector<Matrix4x4f> bindPoses(static_cast<size_t>(bones));
    // Bone i sits at y = length * i / lastBone, and its bind pose moves that point back to the
    // origin: with length 4 and five bones, bone 2 shifts by -2. The max avoids dividing by 0 when
    // there is one bone.
    for (int bone = 0; bone < bones; ++bone)
        bindPoses[bone].SetTranslate(
            Vector3f(0, -length * static_cast<float>(bone) / static_cast<float>(std::max(lastBone, 1)), 0));

    const int count = static_cast<int>(positions.size());
    // Written without the Clear that Commit does; GenerateMesh hands in a newly created mesh.
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetUV(uv.data(), count);
    mesh.SetTangents(tangents.data(), count);
    mesh.SetTriangles(indices.data(), static_cast<int>(indices.size()), 0, false);
    mesh.SetBindposes(bindPoses.data(), bones);
    mesh.SetBoneWeights(skin.data(), count);
    mesh.RecalculateBounds();
}

// Traces the inner edge as a closed loop with an outward direction at each point, then places all
// other parts by moving outwards from it. The mesh is first touched in Commit, after the vertex
// count has been accepted.
bool BuildTrackMesh(Mesh& mesh, const TrackShape& shape, std::string& error)
{
    const int n = shape.curveSegments;
    // The inner edge: the right half circle, then the left one; the straights join them.
    std::vector<Vector3f> loop, outward;
    // Side 0 is centred at +x and turns from -90 to 90 degrees, side 1 at -x from 90 to 270. Each
    // straight is then simply the step from the end of one half circle to the start of the other.
    for (int side = 0; side < 2; ++side)
    {
        const float centreX = side == 0 ? shape.straight * 0.5f : -shape.straight * 0.5f;
        for (int k = 0; k <= n; ++k)
        {
            const float angle = kPi * (static_cast<float>(k) / static_cast<float>(n) + (side == 0 ? -0.5f : 0.5f));
            const Vector3f direction(std::cos(angle), 0, std::sin(angle));
            loop.push_back(Vector3f(centreX, 0, 0) + direction * shape.radius);
            outward.push_back(direction);
        }
    }
    // The first point is repeated so that the last straight becomes a normal grid column with its
    // own running length: 32 segments give 2 x 33 + 1 = 67 columns.
    loop.push_back(loop.front());
    outward.push_back(outward.front());
    const int columns = static_cast<int>(loop.size());
    const int surfaceRows = shape.lanes + 1;
    // Surface grid, infield centre, infield rim and the stand's two rows. The defaults need 9 x 67
    // + 1 + 67 = 671, or 805 with the stand. Keep this in step with the parts added below.
    const uint64_t vertexCount = static_cast<uint64_t>(surfaceRows) * columns + 1 + loop.size() +
                                 (shape.stand ? 2 * static_cast<uint64_t>(columns) : 0);
    if (vertexCount > static_cast<uint64_t>(Mesh::kMaxVertexCount))
    {
        error = "the track needs " + std::to_string(vertexCount) + " vertices; a mesh takes " +
                std::to_string(Mesh::kMaxVertexCount) + " at most";
        return false;
    }
    // Running length along the inner edge. All rows of the surface and the stand use it for v, so
    // the texture repeats every 10 units of the inner edge, however far out the row lies.
    std::vector<float> along(loop.size(), 0.0f);
    for (size_t i = 1; i < loop.size(); ++i)
        along[i] = along[i - 1] + Magnitude(loop[i] - loop[i - 1]);

    ShapeBuilder builder;
    const Vector3f up(0, 1, 0);
    const float width = static_cast<float>(shape.lanes) * shape.laneWidth;
    // Each lane lies between two rows, and u crosses the whole width from 0 to 1. The max avoids
    // dividing 0 by 0 when laneWidth is 0.
    builder.AddGrid(0, surfaceRows, columns,
                    [&](int r, int c)
                    {
                        const float offset = static_cast<float>(r) * shape.laneWidth;
                        return MakeVertex(loop[c] + outward[c] * offset, up, offset / std::max(width, 1e-6f),
                                          along[c] / 10.0f, Vector3f(outward[c].z, 0, -outward[c].x));
                    });
    // The infield is convex: a fan from its centre.
    const int centre = builder.AddVertex(MakeVertex(Vector3f(0, 0, 0), up, 0.5f, 0.5f, Vector3f(1, 0, 0)));
    const int rim = static_cast<int>(builder.GetVertexCount());
    // The rim repeats the inner edge's positions as separate vertices, because the infield takes
    // its UVs from x and z, one repeat per 100 units.
    for (const Vector3f& point : loop)
        builder.AddVertex(MakeVertex(point, up, point.x / 100.0f, point.z / 100.0f, Vector3f(1, 0, 0)));
    for (int c = 0; c + 1 < columns; ++c)
        builder.AddTriangle(1, centre, rim + c, rim + c + 1);
    if (shape.stand)
    {
        // A slope rising outwards from two metres past the outer lane, facing the track.
        const float standStart = width + 2.0f, standDepth = 20.0f, standHeight = 10.0f;
        builder.AddGrid(2, 2, columns,
                        [&](int r, int c)
                        {
                            const float offset = standStart + (r == 0 ? 0.0f : standDepth);
                            // The slope climbs 10 over a depth of 20, so its direction is outward
                            // * 20 + up * 10. This vector is at right angles to it (200 - 200 = 0)
                            // and leans back towards the track.
                            const Vector3f normal = NormalizeSafe(up * standDepth - outward[c] * standHeight);
                            return MakeVertex(loop[c] + outward[c] * offset + up * (r == 0 ? 0.0f : standHeight),
                                              normal, static_cast<float>(r), along[c] / 10.0f,
                                              Vector3f(outward[c].z, 0, -outward[c].x));
                        });
    }
    builder.Commit(mesh);
    return true;
}

namespace
{
// Stands in where the decoder asks for a reference codec: each reference becomes null, whatever
// its ids.
class NoReferences : public ReferenceCodec
{
public:
    bool Encode(const json&, const std::string&, int32_t& fileID, int32_t& pathID, std::string&) override
    {
        fileID = pathID = 0;
        return true;
    }
    json Decode(int32_t, int32_t) override { return nullptr; }
};

// The mesh comes from the engine's object factory, so it goes back through DestroyEngineObject and
// not through delete.
struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DestroyEngineObject(mesh); }
};

// The arguments read by name with their defaults; any other key is an error.
class Arguments
{
public:
    // Clearing the error lets an empty string mean "no problem so far" in the methods below. Both
    // references are kept, so the JSON and the string must outlive this object.
    Arguments(const json& arguments, std::string& error) : m_Arguments(arguments), m_Error(error)
    {
        m_Error.clear();
        if (!arguments.is_object())
            m_Error = "expected the arguments as an object";
    }
    float Number(const char* key, float fallback, float minimum)
    {
        // Noted even if the key is absent, so Finish knows each name that was asked for.
        m_Known.push_back(key);
        // The first error stays: later reads return their fallbacks and leave the message alone.
        // This also keeps `contains` away from arguments that are no object.
        if (!m_Error.empty() || !m_Arguments.contains(key))
            return fallback;
        const json& value = m_Arguments[key];
        // Written as !(value >= minimum) so that NaN is refused as well.
        if (!value.is_number() || !(value.get<double>() >= minimum) || !std::isfinite(value.get<double>()))
        {
            m_Error = std::string("\"") + key + "\" must be a number of at least " + std::to_string(minimum);
            return fallback;
        }
        return value.get<float>();
    }
    int Integer(const char* key, int fallback, int minimum, int maximum)
    {
        m_Known.push_back(key);
        if (!m_Error.empty() || !m_Arguments.contains(key))
            return fallback;
        const json& value = m_Arguments[key];
        // The range is checked in 64 bits before narrowing, so 4294967297 is refused and does not
        // wrap to 1. A value written as 8.0 is no integer here.
        if (!value.is_number_integer() || value.get<int64_t>() < minimum || value.get<int64_t>() > maximum)
        {
            m_Error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(minimum) + " to " +
                      std::to_string(maximum);
            return fallback;
        }
        return value.get<int>();
    }
    // Call it after the last read: a key not yet asked for counts as unknown.
    bool Finish()
    {
        if (m_Error.empty())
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

// Builds the mesh, stores it plainly or packed, and decodes its bytes into content fields
// (without the name, which the content object gives).
bool GenerateMesh(Arguments& arguments, const std::function<bool(Mesh&, std::string&)>& build, json& fields,
                  std::string& error)
{
    // Read here so that every generator accepts it. Callers must have read their own arguments
    // already, because Finish follows at once.
    const int compression = arguments.Integer("compression", 0, 0, 3);
    // `arguments` was built on the caller's error string, so the message is already in place.
    if (!arguments.Finish())
        return false;
    // Owned from here on, so the mesh is destroyed on every way out, also when the build refuses.
    std::unique_ptr<Mesh, MeshDeleter> mesh(
        static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault)));
    if (mesh == nullptr)
    {
        error = "the Mesh class is not registered";
        return false;
    }
    if (!build(*mesh, error))
        return false;
    return EncodeMeshFields(*mesh, compression, fields, error);
}
} // namespace

// Goes through the serialized form: the mesh is written to bytes and these are read back with its
// own type tree, so the fields follow the layout the mesh serializes with. The compression stays
// set on the caller's mesh.
bool EncodeMeshFields(Mesh& mesh, int compression, json& fields, std::string& error)
{
    // Set before writing, since the bytes and the type tree are both taken from the mesh in this
    // state.
    mesh.m_MeshCompression = static_cast<uint8_t>(compression);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(mesh, bytes);
    TypeTree tree;
    GenerateTypeTree(mesh, tree, 0);
    NoReferences references;
    if (!DecodeObjectFields(tree, bytes.data(), bytes.size(), references, fields, error))
        return false;
    fields.erase("m_Name");
    return true;
}

// Like the generators below, reads its arguments into locals and passes a lambda that refers to
// them; GenerateMesh runs it before returning, so they are still alive. After a bad argument the
// locals hold fallbacks, but Finish stops before the build.
bool GenerateBoxMesh(const json& arguments, json& fields, std::string& error)
{
    Arguments read(arguments, error);
    const float size = read.Number("size", 1.0f, 0.0f);
    return GenerateMesh(
        read, [&](Mesh& mesh, std::string&) { return BuildBoxMesh(mesh, size), true; }, fields, error);
}

bool GenerateSphereMesh(const json& arguments, json& fields, std::string& error)
{
    Arguments read(arguments, error);
    const float radius = read.Number("radius", 0.5f, 0.0f);
    // The minimums are the coarsest closed shape: two rings of three segments, a double pyramid.
    const int rings = read.Integer("rings", 16, 2, 200);
    const int segments = read.Integer("segments", 24, 3, 200);
    return GenerateMesh(
        read, [&](Mesh& mesh, std::string&) { return BuildSphereMesh(mesh, radius, rings, segments), true; }, fields,
        error);
}

bool GenerateCapsuleMesh(const json& arguments, json& fields, std::string& error)
{
    Arguments read(arguments, error);
    const float radius = read.Number("radius", 0.5f, 0.0f);
    const float height = read.Number("height", 2.0f, 0.0f);
    const int rings = read.Integer("rings", 16, 2, 200);
    const int segments = read.Integer("segments", 24, 3, 200);
    return GenerateMesh(
        read, [&](Mesh& mesh, std::string&) { return BuildCapsuleMesh(mesh, radius, height, rings, segments), true; },
        fields, error);
}

bool GenerateCylinderMesh(const json& arguments, json& fields, std::string& error)
{
    Arguments read(arguments, error);
    const float radius = read.Number("radius", 0.5f, 0.0f);
    const float height = read.Number("height", 2.0f, 0.0f);
    const int segments = read.Integer("segments", 24, 3, 200);
    return GenerateMesh(
        read, [&](Mesh& mesh, std::string&) { return BuildCylinderMesh(mesh, radius, height, segments), true; }, fields,
        error);
}

bool GenerateSkinnedTubeMesh(const json& arguments, json& fields, std::string& error)
{
    Arguments read(arguments, error);
    const float radius = read.Number("radius", 0.25f, 0.0f);
    const float length = read.Number("length", 4.0f, 0.0f);
    const int rings = read.Integer("rings", 20, 2, 1000);
    const int sides = read.Integer("sides", 12, 3, 200);
    const int bones = read.Integer("bones", 5, 1, 200);
    auto build = [&](Mesh& mesh, std::string& message)
    {
        // The limits above allow up to 1000 x 200 = 200000 vertices together, so the product is
        // checked before anything is built.
        const int64_t vertices = static_cast<int64_t>(rings) * sides;
        if (vertices > Mesh::kMaxVertexCount)
        {
            message = "the tube needs " + std::to_string(vertices) + " vertices; a mesh takes " +
                      std::to_string(Mesh::kMaxVertexCount) + " at most";
            return false;
        }
        BuildSkinnedTubeMesh(mesh, radius, length, rings, sides, bones);
        return true;
    };
    return GenerateMesh(read, build, fields, error);
}

bool GeneratePlaneMesh(const json& arguments, json& fields, std::string& error)
{
    Arguments read(arguments, error);
    const float size = read.Number("size", 10.0f, 0.0f);
    // This limit bounds the vertex count, as the build does not check it: 250 divisions make 251 x
    // 251 = 63001.
    const int divisions = read.Integer("divisions", 10, 1, 250);
    return GenerateMesh(
        read, [&](Mesh& mesh, std::string&) { return BuildPlaneMesh(mesh, size, divisions), true; }, fields, error);
}

bool GenerateTrackMesh(const json& arguments, json& fields, std::string& error)
{
    Arguments read(arguments, error);
    TrackShape shape;
    // The struct's own defaults serve as fallbacks, so an argument left out keeps the value from
    // TrackShape.
    shape.straight = read.Number("straight", shape.straight, 0.0f);
    shape.radius = read.Number("radius", shape.radius, 0.0f);
    shape.lanes = read.Integer("lanes", shape.lanes, 1, 100);
    shape.laneWidth = read.Number("laneWidth", shape.laneWidth, 0.0f);
    // The range alone does not bound the mesh; BuildTrackMesh counts the vertices and refuses too
    // many.
    shape.curveSegments = read.Integer("curveSegments", shape.curveSegments, 1, 100000);
    // Given as 0 or 1; a JSON true or false is refused, as it is not an integer.
    shape.stand = read.Integer("stand", 0, 0, 1) != 0;
    return GenerateMesh(
        read, [&](Mesh& mesh, std::string& problem) { return BuildTrackMesh(mesh, shape, problem); }, fields, error);
}
