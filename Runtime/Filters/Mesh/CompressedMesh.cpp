// Packing a mesh's channels into packed vectors and back.
#include "Runtime/Filters/Mesh/CompressedMesh.h"

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>

namespace
{
// Moves a mesh's channels between live arrays and packed vectors. Packing turns the arrays into
// flat lists of floats or integers and encodes the lists one by one; normals and tangents keep two
// components plus sign codes, and skin weights become a stream with a varying number of codes per
// vertex. Unpacking first checks the sizes and counts of the packed vectors against each other,
// then decodes into local arrays and hands them to the mesh at the end. The order of sign codes
// and the rule that ends a vertex's weights must stay the same on both sides.
constexpr int kWeightSteps = 31;

// x, y of a unit vector and the sign of its z: z is rebuilt from the length.
Vector3f UnpackUnitVector(float x, float y, bool positiveZ)
{
    Vector3f v(x, y, 0.0f);
    const float zSquared = 1.0f - x * x - y * y;
    // Rounding can push x and y outside the unit circle: 0.71 and 0.71 give 1 - 1.0082 = -0.0082,
    // whose root would be NaN. In that case z stays 0 and the pair is scaled back to unit length.
    if (zSquared >= 0.0f)
        v.z = std::sqrt(zSquared);
    else
        v = NormalizeSafe(v);
    if (!positiveZ)
        v.z = -v.z;
    return v;
}
// A tangent's w keeps only its sign, after the sign of z.
void AppendSigns(const Vector3f& normal, std::vector<uint32_t>& signs)
{
    // One code per normal; a z of exactly 0 counts as negative.
    signs.push_back(normal.z > 0.0f ? 1 : 0);
}
void AppendSigns(const Vector4f& tangent, std::vector<uint32_t>& signs)
{
    // Two codes per tangent, z first and then w, which the unpacker reads at i * 2 and i * 2 + 1.
    // A w of 0 comes back as -1.
    signs.push_back(tangent.z > 0.0f ? 1 : 0);
    signs.push_back(tangent.w > 0.0f ? 1 : 0);
}

// x and y of each unit direction in `bits` bits; the rest is rebuilt from the length and signs.
template <class Direction>
void PackDirections(const std::vector<Direction>& directions, int bits, PackedFloatVector& xy, PackedIntVector& signs)
{
    // An absent channel leaves both vectors as they were, at 0 items in an empty record, and the
    // unpacker takes 0 items as "no such channel".
    if (directions.empty())
        return;
    std::vector<float> values;
    std::vector<uint32_t> signCodes;
    for (const Direction& direction : directions)
    {
        values.push_back(direction.x);
        values.push_back(direction.y);
        AppendSigns(direction, signCodes);
    }
    xy.EncodeFloats(values.data(), static_cast<uint32_t>(values.size()), bits, false);
    signs.EncodeInts(signCodes.data(), static_cast<uint32_t>(signCodes.size()));
}
} // namespace

void CompressedMesh::PackMesh(const Mesh& mesh, int level)
{
    // k scales the bit size of each float channel: levels 1 to 3 ask for 20, 16 and 8 bits, any
    // other level for 0. The integer vectors do not depend on it.
    const int k = level >= 1 && level <= 3 ? 1 : 0;
    const uint32_t n = static_cast<uint32_t>(mesh.m_Vertices.size());

    m_Vertices.EncodeFloats(n != 0 ? &mesh.m_Vertices[0].x : nullptr, n * 3, 20 * k, false);

    const uint32_t indexCount = static_cast<uint32_t>(mesh.GetIndexCount());
    // The index buffer is raw bytes, so the element width has to come from the mesh's flag.
    if (mesh.m_Use16BitIndices)
        m_Triangles.EncodeInts(reinterpret_cast<const uint16_t*>(mesh.m_IndexBuffer.data()), indexCount);
    else
        m_Triangles.EncodeInts(reinterpret_cast<const uint32_t*>(mesh.m_IndexBuffer.data()), indexCount);

    if (!mesh.m_UV.empty())
    {
        // Both UV sets go into one list, so they share one value range. The unpacker knows a
        // second set by a count of exactly four floats per vertex: 100 vertices with two full sets
        // give 400.
        std::vector<float> uv(&mesh.m_UV[0].x, &mesh.m_UV[0].x + mesh.m_UV.size() * 2);
        if (!mesh.m_UV1.empty())
            uv.insert(uv.end(), &mesh.m_UV1[0].x, &mesh.m_UV1[0].x + mesh.m_UV1.size() * 2);
        m_UV.EncodeFloats(uv.data(), static_cast<uint32_t>(uv.size()), 16 * k, true);
    }
    else if (!mesh.m_UV1.empty())
    {
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
                    "will be dropped.");
    }

    PackDirections(mesh.m_Normals, 8 * k, m_Normals, m_NormalSigns);
    PackDirections(mesh.m_Tangents, 8 * k, m_Tangents, m_TangentSigns);

    if (!mesh.m_Skin.empty())
    {
        std::vector<uint32_t> weights, bones;
        for (const BoneInfluence& influence : mesh.m_Skin)
        {
            const float* w = influence.weight;
            // Slot of the last non-zero weight. Zeros before it are still stored, because a code's
            // slot follows from its place in the stream: 0.5, 0, 0.5, 0 gives the codes 15, 0, 15.
            const int last = w[3] != 0.0f ? 3 : w[2] != 0.0f ? 2 : w[1] != 0.0f ? 1 : 0;
            uint32_t sum = 0;
            int stored = 0;
            // Stops once the codes reach 31, since the unpacker moves to the next vertex there: a
            // single weight of 1 stores one code and one bone.
            for (int j = 0; j < 3 && j <= last && sum <= 30; ++j)
            {
                // Truncation keeps the codes of weights that add up to 1 from passing 31. What is
                // lost goes to the last stored code: 0.5 and 0.5 become 15 and 15, then 15 and 16.
                // A vertex with no weight at all ends up with 31 on its first bone.
                const uint32_t code = static_cast<uint32_t>(w[j] * kWeightSteps);
                weights.push_back(code);
                bones.push_back(static_cast<uint32_t>(influence.boneIndex[j]));
                sum += code;
                ++stored;
            }
            // The stored codes sum to 31; with three stored the fourth weight is the rest.
            if (stored < 3 && sum < kWeightSteps)
                weights.back() += kWeightSteps - sum;
            else if (stored == 3 && sum < kWeightSteps)
                bones.push_back(static_cast<uint32_t>(influence.boneIndex[3]));
        }
        // The two lists can differ in length: a vertex whose three codes stay below 31 adds a
        // fourth bone with no code of its own.
        m_Weights.EncodeInts(weights.data(), static_cast<uint32_t>(weights.size()));
        m_BoneIndices.EncodeInts(bones.data(), static_cast<uint32_t>(bones.size()));
    }
}

bool CompressedMesh::UnpackMesh(Mesh& mesh, std::string& problem) const
{
    const PackedFloatVector* floats[] = {&m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_Tangents};
    const PackedIntVector* ints[] = {&m_Weights, &m_NormalSigns, &m_TangentSigns, &m_BoneIndices, &m_Triangles};
    // This has to come before the decoding below, which reads as many items as each vector claims
    // to hold.
    for (const PackedFloatVector* packed : floats)
    {
        if (!packed->IsConsistent())
        {
            problem = "a packed channel is shorter than its item count or wider than 32 bits";
            return false;
        }
    }
    for (const PackedIntVector* packed : ints)
    {
        if (!packed->IsConsistent())
        {
            problem = "a packed channel is shorter than its item count or wider than 32 bits";
            return false;
        }
    }

    // A channel of 0 bits holds any count in no data: every count is bounded by the mesh's limits
    // before anything is sized by it, the vertex count by the vertex limit and each per-vertex
    // channel by the vertex count.
    if (m_Vertices.m_NumItems / 3 > static_cast<uint32_t>(Mesh::kMaxVertexCount) ||
        m_Triangles.m_NumItems > kMaxIndexCount || m_BindPoses.m_NumItems / 16 > kMaxBindPoseCount)
    {
        problem = "packed channel counts exceed the mesh limits";
        return false;
    }
    // Items beyond the last whole group of three are ignored; the decode below asks for n * 3
    // floats.
    const uint32_t n = m_Vertices.m_NumItems / 3;
    const uint32_t uvItems = m_UV.m_NumItems;
    const uint32_t normalPairs = m_Normals.m_NumItems / 2;
    const uint32_t tangentPairs = m_Tangents.m_NumItems / 2;
    // UVs may fill part of one set or exactly two: with 100 vertices, 0 to 200 items or 400 pass,
    // 201 to 399 do not. With no vertices a UV count other than 0 fails, so &uv[0] below has an
    // element to point at. The lower bounds on the sign counts let the loops below index signs
    // without a test.
    if ((uvItems > n * 2 && uvItems != n * 4) || normalPairs > n || tangentPairs > n ||
        m_NormalSigns.m_NumItems < normalPairs || m_TangentSigns.m_NumItems < tangentPairs * 2 ||
        m_NormalSigns.m_NumItems > n || m_TangentSigns.m_NumItems > n * 2 || m_Weights.m_NumItems > n * 3 ||
        m_BoneIndices.m_NumItems > n * 4)
    {
        problem = "packed channel counts do not fit the vertex count";
        return false;
    }

    // The width comes from the mesh being filled, not from the record, so m_Use16BitIndices must
    // be set before the call.
    std::vector<uint8_t> indexBuffer(static_cast<size_t>(m_Triangles.m_NumItems) * mesh.GetIndexSize());
    if (mesh.m_Use16BitIndices)
        m_Triangles.DecodeInts(reinterpret_cast<uint16_t*>(indexBuffer.data()));
    else
        m_Triangles.DecodeInts(reinterpret_cast<uint32_t*>(indexBuffer.data()));

    std::vector<Vector3f> vertices(n);
    m_Vertices.DecodeFloats(n != 0 ? &vertices[0].x : nullptr, 0, static_cast<int64_t>(n) * 3);

    std::vector<Vector2f> uv, uv1;
    if (uvItems != 0)
    {
        // Vertices past the end of a short UV list keep 0, 0.
        uv.assign(n, Vector2f(0.0f, 0.0f));
        std::vector<float> values(uvItems);
        m_UV.DecodeFloats(values.data());
        // The first n * 2 floats belong to the first set; with 100 vertices and 400 floats the
        // second set starts at float 200.
        const uint32_t first = std::min(uvItems, n * 2);
        std::copy(values.begin(), values.begin() + first, &uv[0].x);
        if (uvItems == n * 4)
        {
            uv1.resize(n);
            std::copy(values.begin() + n * 2, values.end(), &uv1[0].x);
        }
    }

    std::vector<Matrix4x4f> bindPoses;
    if (m_BindPoses.m_NumItems != 0)
    {
        // Whole matrices of 16 floats; leftover items are dropped, and fewer than 16 leave the
        // mesh's own bind poses in place.
        bindPoses.resize(m_BindPoses.m_NumItems / 16);
        m_BindPoses.DecodeFloats(bindPoses.empty() ? nullptr : bindPoses[0].m_Data, 0,
                                 static_cast<int64_t>(bindPoses.size()) * 16);
    }

    std::vector<Vector3f> normals;
    if (m_Normals.m_NumItems != 0)
    {
        // Normals the record does not cover stay zero vectors, so the array still has one entry
        // per vertex.
        normals.assign(n, Vector3f(0.0f, 0.0f, 0.0f));
        std::vector<float> xy(m_Normals.m_NumItems);
        m_Normals.DecodeFloats(xy.data());
        std::vector<uint32_t> signs(m_NormalSigns.m_NumItems);
        m_NormalSigns.DecodeInts(signs.data());
        for (uint32_t i = 0; i < normalPairs; ++i)
            normals[i] = UnpackUnitVector(xy[i * 2], xy[i * 2 + 1], signs[i] != 0);
    }

    std::vector<Vector4f> tangents;
    if (m_Tangents.m_NumItems != 0)
    {
        tangents.assign(n, Vector4f{0.0f, 0.0f, 0.0f, 0.0f});
        std::vector<float> xy(m_Tangents.m_NumItems);
        m_Tangents.DecodeFloats(xy.data());
        std::vector<uint32_t> signs(m_TangentSigns.m_NumItems);
        m_TangentSigns.DecodeInts(signs.data());
        for (uint32_t i = 0; i < tangentPairs; ++i)
        {
            // The sign at i * 2 is that of z, the next one that of w, as AppendSigns wrote them.
            const Vector3f v = UnpackUnitVector(xy[i * 2], xy[i * 2 + 1], signs[i * 2] != 0);
            tangents[i] = Vector4f{v.x, v.y, v.z, signs[i * 2 + 1] != 0 ? 1.0f : -1.0f};
        }
    }

    std::vector<BoneInfluence> skin;
    if (m_Weights.m_NumItems != 0)
    {
        // Vertices the weight stream does not reach keep zero weights and bone 0.
        skin.assign(n, BoneInfluence{{0, 0, 0, 0}, {0, 0, 0, 0}});
        std::vector<uint32_t> weights(m_Weights.m_NumItems), bones(m_BoneIndices.m_NumItems);
        m_Weights.DecodeInts(weights.data());
        m_BoneIndices.DecodeInts(bones.data());
        // The bone position is tracked apart from the weights because an implied fourth weight
        // uses up a bone but no code. Codes 10, 10, 5 sum to 25 at slot 2, so the fourth weight
        // becomes 6/31 and takes the next bone.
        size_t bone = 0;
        uint32_t vertex = 0, sum = 0;
        int slot = 0;
        for (uint32_t code : weights)
        {
            if (vertex >= n || bone >= bones.size())
            {
                problem = "packed skin weights run past the vertices or the bone indices";
                return false;
            }
            BoneInfluence& influence = skin[vertex];
            influence.weight[slot] = static_cast<float>(code) / kWeightSteps;
            influence.boneIndex[slot] = static_cast<int>(bones[bone++]);
            sum += code;
            // Reaching 31 completes the vertex, and its unused slots keep weight 0.
            if (sum >= kWeightSteps)
            {
                ++vertex, slot = 0, sum = 0;
            }
            else if (slot == 2)
            {
                if (bone >= bones.size())
                {
                    problem = "packed skin weights run past the vertices or the bone indices";
                    return false;
                }
                influence.weight[3] = static_cast<float>(kWeightSteps - sum) / kWeightSteps;
                influence.boneIndex[3] = static_cast<int>(bones[bone++]);
                ++vertex, slot = 0, sum = 0;
            }
            else
                ++slot;
        }
    }

    // No failure can be reported from here on; a check that returns false belongs above this line,
    // or the mesh could be left half replaced.
    mesh.m_IndexBuffer.swap(indexBuffer);
    mesh.m_Vertices.swap(vertices);
    if (uvItems != 0)
    {
        // Both sets are replaced together: a record with one set clears the mesh's second one. A
        // record with no UVs leaves both alone.
        mesh.m_UV.swap(uv);
        mesh.m_UV1.swap(uv1);
    }
    if (!bindPoses.empty())
        mesh.m_BindPose.swap(bindPoses);
    if (m_Normals.m_NumItems != 0)
        mesh.m_Normals.swap(normals);
    if (m_Tangents.m_NumItems != 0)
        mesh.m_Tangents.swap(tangents);
    if (m_Weights.m_NumItems != 0)
        mesh.m_Skin.swap(skin);
    return true;
}
