// DynamicBatcher: holding entries, forming static and dynamic runs, and drawing them.
#include "Runtime/Filters/Mesh/DynamicBatcher.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TransformVertices.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace
{
// Collects draws that share one set of channel assignments and issues them in as few device draws
// as it can. Add holds entries until the assignments change or Flush is called; Flush passes them
// to DrawBatch, which looks up each entry's mesh data once and then walks the list, growing a run
// of neighbours from each starting entry. A static run joins index ranges of one shared vertex
// buffer, and a dynamic run copies transformed vertices into a chunk of the dynamic buffer. Runs
// of one, and runs whose buffers cannot be had, are drawn entry by entry. Held entries keep their
// order, so only neighbours are ever merged.
constexpr int kMeshRendererType = 1;
// Marks a member without a buffer. It differs from 0, the value a dynamic run asks for.
constexpr int kAllChannelsMissing = ~0;
// Rebased indices are 16-bit: a dynamic run never spans more vertices.
constexpr int kMaxRunVertices = 65536;

// One static index buffer for every batcher: made on first use, freed at exit.
struct StaticIndexBuffer
{
    uint16_t m_Indices[DynamicBatcher::kStaticIndexBufferBytes / 2];
    // Counts indices, not bytes. Each static run sets it back to 0, so the contents last until the
    // next run.
    int m_Used = 0;
};
StaticIndexBuffer& GetStaticIndexBuffer()
{
    static std::unique_ptr<StaticIndexBuffer> buffer(new StaticIndexBuffer());
    return *buffer;
}

int TriangleCount(bool strip, int indexCount)
{
    // A strip of 5 indices makes 3 triangles, degenerate ones included; fewer than 3 indices make
    // none.
    return strip ? std::max(indexCount - 2, 0) : indexCount / 3;
}

int CountChannels(int mask)
{
    // Counts the mask's bits below kChannelCount; DrawBatch multiplies the result by a vertex
    // count to weigh a mesh against kMaxAttributes.
    int count = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        count += (mask >> channel) & 1;
    return count;
}

uint16_t ReadIndex(const uint8_t* source, int i)
{
    // Copied byte by byte because the source is a plain byte pointer with no promise of alignment.
    uint16_t index;
    std::memcpy(&index, source + 2 * i, 2);
    return index;
}

bool DynamicBatchingEnabled()
{
    const BuildSettings* settings =
        static_cast<const BuildSettings*>(GetManagerPtrFromContext(ManagerContext::kBuildSettings));
    // Without registered build settings dynamic batching counts as on. Static runs do not look at
    // this setting.
    return settings == nullptr || settings->GetEnableDynamicBatching();
}

// The buffer's index data, when it is 16-bit.
bool MapIndices(VBO& buffer, VertexBufferData& data)
{
    // On true the buffer stays mapped and the caller must unmap it; on false nothing is left
    // mapped. Indices of another width are refused because the runs copy 16-bit values.
    if (!buffer.MapIndexData(data))
        return false;
    if (data.m_IndexElementSize == 2 && data.m_IndexData != nullptr)
        return true;
    buffer.UnmapIndexData();
    return false;
}

bool SubMeshInside(const SubMesh& subMesh, const VertexBufferData& data)
{
    // Computed in 64 bits so that a large offset plus the size cannot wrap. A first byte of 600
    // with 300 indices ends at 1200 and needs a buffer of at least 600 indices.
    const uint64_t end = static_cast<uint64_t>(subMesh.firstByte) + 2ull * subMesh.indexCount;
    return end <= 2ull * static_cast<uint64_t>(std::max(data.m_IndexCount, 0));
}

// What a batch needs of each entry, looked up once.
struct Member
{
    Mesh* m_Mesh = nullptr;
    // Points into the mesh's own submesh array, which must not be resized while the batch is being
    // drawn.
    const SubMesh* m_SubMesh = nullptr;
    // Null when there is nothing to draw with: such a member ends a run and is skipped by the
    // single draws.
    VBO* m_Buffer = nullptr;
    // Mask of the required channels the buffer lacks, as AcquireVertexBuffer reports it.
    int m_Missing = kAllChannelsMissing;
    const void* m_BatchKey = nullptr; // the static batch's combined mesh; null when not in one

    bool IsStrip() const { return m_SubMesh->isTriStrip != 0; }
    int IndexCount() const { return static_cast<int>(m_SubMesh->indexCount); }
    int VertexCount() const { return static_cast<int>(m_SubMesh->vertexCount); }
};

// The batch key is filled in even when the renderer has no usable mesh; m_Buffer then stays null,
// and callers test that.
Member DescribeMember(const DynamicBatcher::Entry& entry, int required)
{
    Member member;
    member.m_BatchKey = entry.m_Renderer->GetBatchMeshData();
    Mesh* mesh = entry.m_Renderer->GetMeshUsedForRendering();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return member;
    member.m_Mesh = mesh;
    const unsigned last = static_cast<unsigned>(mesh->GetSubMeshCount()) - 1;
    // The cast turns a negative index into a huge one, so both -1 and 5 pick the last of three
    // submeshes.
    member.m_SubMesh = &mesh->m_SubMeshes[std::min(static_cast<unsigned>(entry.m_SubMesh), last)];
    member.m_Buffer = mesh->AcquireVertexBuffer(required, member.m_Missing);
    if (member.m_Buffer == nullptr)
        member.m_Missing = kAllChannelsMissing;
    return member;
}

int64_t Now()
{
    return static_cast<int64_t>(GetMonotonicNanoseconds());
}

// Members [begin, end) of one static batch as one draw of their concatenated indices. False when
// the index data cannot be read: the caller draws them one by one.
bool DrawStaticRun(const DynamicBatcher::Entry* entries, const Member* members, int begin, int end,
                   const ChannelAssigns& channels)
{
    // The first member's buffer and missing mask stand for the whole run, because DrawBatch admits
    // only members that match it in both.
    const Member& first = members[begin];
    const int64_t start = Now();
    VertexBufferData data;
    if (!MapIndices(*first.m_Buffer, data))
        return false;
    // The ranges are checked before anything is copied, so a false return has drawn nothing and
    // the caller can still draw each member.
    for (int k = begin; k < end; ++k)
    {
        if (!SubMeshInside(*members[k].m_SubMesh, data))
        {
            first.m_Buffer->UnmapIndexData();
            return false;
        }
    }
    const uint8_t* indexData = static_cast<const uint8_t*>(data.m_IndexData);
    StaticIndexBuffer& target = GetStaticIndexBuffer();
    target.m_Used = 0;
    int vertices = 0, triangles = 0, lowest = INT_MAX, highest = 0;
    for (int k = begin; k < end; ++k)
    {
        const SubMesh& subMesh = *members[k].m_SubMesh;
        // No bounds test happens while appending; the index budget DrawBatch kept while forming
        // the run guarantees the room.
        vertices += DynamicBatcher::AppendStaticIndices(target.m_Indices, target.m_Used, subMesh, indexData);
        lowest = std::min(lowest, static_cast<int>(subMesh.firstVertex));
        highest = std::max(highest, static_cast<int>(subMesh.firstVertex + subMesh.vertexCount));
        triangles += TriangleCount(members[k].IsStrip(), members[k].IndexCount());
    }
    first.m_Buffer->UnmapIndexData();
    // Taken before the draw call, so the statistics get the time spent joining indices, not
    // drawing.
    const int64_t elapsed = Now() - start;

    const DynamicBatcher::Entry& last = entries[end - 1];
    // One draw carries one transform, and the last entry's is used.
    SetObjectTransformOnDevice(last.m_Matrix, last.m_TransformType);
    const bool strip = members[end - 1].IsStrip();
    first.m_Buffer->DrawCustomIndexed(channels, target.m_Indices, static_cast<uint32_t>(target.m_Used), strip ? 1 : 0,
                                      triangles, lowest, vertices, first.m_Missing);
    GetGfxDevice().GetFrameStats().AddBatch(end - begin, TriangleCount(strip, target.m_Used), vertices, elapsed);
    return true;
}

// Members [begin, end) transformed into one chunk of the dynamic buffer. False when no chunk is
// given: the caller draws them one by one.
bool DrawDynamicRun(const DynamicBatcher::Entry* entries, const Member* members, int begin, int end,
                    const ChannelAssigns& channels, int vertexTotal, int indexBudget)
{
    GfxDevice& device = GetGfxDevice();
    const int64_t start = Now();
    const int required = static_cast<int>(channels.GetSourceMap());
    // Size of one output vertex: the byte sizes of the required channels added up with no padding.
    // AppendTransformed moves its write position by this much per vertex.
    int stride = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (required & (1 << channel))
            stride += GetChannelByteSize(channel);
    const bool strip = members[begin].IsStrip();
    DynamicVBO& chunk = device.GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // The totals passed here are upper bounds. The index budget leaves room for joins that lists
    // do not need, and the counts really written are reported at ReleaseChunk.
    if (!chunk.GetChunk(static_cast<unsigned>(required), vertexTotal, indexBudget,
                        strip ? kDynamicIndexedStrip : kDynamicTriangles, &vertexMemory, &indexMemory) ||
        vertexMemory == nullptr || indexMemory == nullptr)
        return false;

    uint8_t* vertices = static_cast<uint8_t*>(vertexMemory);
    uint16_t* indices = static_cast<uint16_t*>(indexMemory);
    // Shared state of the appends below: baseVertex is the number of vertices placed so far,
    // written the number of indices. AppendTransformed advances both along with the two write
    // pointers.
    int baseVertex = 0, written = 0, triangles = 0, transformType = 0;
    for (int k = begin; k < end; ++k)
    {
        const Member& member = members[k];
        if (member.m_Mesh == nullptr)
            continue;
        DynamicBatcher::AppendTransformed(vertices, indices, baseVertex, written, entries[k].m_Matrix, *member.m_Mesh,
                                          *member.m_SubMesh, channels, stride);
        triangles += TriangleCount(member.IsStrip(), member.IndexCount());
        // The run test compares transform types, so the last value holds for each member.
        transformType = entries[k].m_TransformType;
    }
    chunk.ReleaseChunk(baseVertex, written);
    const int64_t elapsed = Now() - start;

    // The normals are scaled already: the device renormalises them instead of rescaling them by a
    // matrix it no longer has.
    if (transformType & kUniformScaleTransform)
        transformType = (transformType & ~kUniformScaleTransform) | kNonUniformScaleTransform;
    // Each vertex has already been multiplied by its entry's matrix; setting that matrix on the
    // device as well would apply it twice.
    Matrix4x4f identity;
    identity.SetIdentity();
    SetObjectTransformOnDevice(identity, transformType);
    chunk.DrawChunk(channels, triangles);
    device.GetFrameStats().AddBatch(end - begin, TriangleCount(strip, written), baseVertex, elapsed);
    return true;
}
} // namespace

DynamicBatcher::DynamicBatcher() : m_Channels(nullptr)
{
    // Flush clears the list but keeps its storage, so up to 128 held entries need no allocation.
    m_Entries.reserve(128);
}

// Holds the renderer and the channel assignments by pointer and the matrix by value, so both
// objects must outlive the next Flush. The caller has to finish with a Flush, or the last entries
// are not drawn.
void DynamicBatcher::Add(BaseRenderer& renderer, int subMesh, const ChannelAssigns& channels, const Matrix4x4f& matrix,
                         int transformType)
{
    // Compared by address: two equal assignment objects still count as a change.
    if (&channels != m_Channels)
    {
        // Flush draws with the old assignments and then sets m_Channels to null, so the new
        // pointer has to be stored after it.
        Flush();
        m_Channels = &channels;
    }
    GfxDevice& device = GetGfxDevice();
    // A dynamic run gives the device transformed positions and normals under an identity matrix,
    // which would change texture coordinates generated from them. Such draws, and renderers of
    // another type, go out at once with their own matrix.
    if (device.AnyUnitUsesPositionTexGen() || device.AnyUnitUsesNormalTexGen() ||
        renderer.GetRendererType() != kMeshRendererType)
    {
        SetObjectTransformOnDevice(matrix, transformType);
        renderer.Render(subMesh, channels);
        return;
    }
    m_Entries.push_back(Entry{matrix, &renderer, subMesh, transformType});
}

// A single entry goes through its renderer's own Render, as there is nothing to merge it with.
// With no entries the call just resets the state, which is what the first Add after a flush relies
// on.
void DynamicBatcher::Flush()
{
    if (m_Entries.size() == 1)
    {
        const Entry& entry = m_Entries[0];
        SetObjectTransformOnDevice(entry.m_Matrix, entry.m_TransformType);
        entry.m_Renderer->Render(entry.m_SubMesh, *m_Channels);
    }
    else if (m_Entries.size() >= 2)
        DrawBatch(m_Entries.data(), static_cast<int>(m_Entries.size()), *m_Channels);
    // Cleared after drawing, because DrawBatch reads the entries in place.
    m_Entries.clear();
    m_Channels = nullptr;
}

// Each round settles entries i up to, but not including, j and continues at j. As j starts at i +
// 1 the loop always advances, and the entry that ended one run starts the next.
void DynamicBatcher::DrawBatch(const Entry* entries, int count, const ChannelAssigns& channels)
{
    const int required = static_cast<int>(channels.GetSourceMap());
    const int channelCount = CountChannels(required);
    const bool dynamicEnabled = DynamicBatchingEnabled();
    std::vector<Member> members(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        members[k] = DescribeMember(entries[k], required);

    int i = 0;
    while (i < count)
    {
        const Member& first = members[i];
        const Entry& firstEntry = entries[i];
        int j = i + 1;
        bool drawn = false;
        if (first.m_BatchKey != nullptr)
        {
            // Static run: members of one combined mesh, drawn from its buffer with their indices
            // concatenated. The first member alone must fit the index buffer too.
            int budget = first.m_Buffer ? first.IndexCount() + 1 : 0;
            // The budget counts indices, hence the factor 2 for bytes. The extra one is for the
            // repeated last index of an odd strip.
            if (first.m_Buffer && budget * 2 < kStaticIndexBufferBytes)
            {
                for (; j < count; ++j)
                {
                    const Member& next = members[j];
                    if (next.m_Buffer == nullptr)
                        break;
                    // Three spare indices per further member: two for the join and one for an odd
                    // strip's repeat. Strips of 5 and 4 indices budget 6 + 4 + 3 = 13 and write
                    // 12. Lists are charged the same although they add none.
                    const int grown = budget + next.IndexCount() + 3;
                    if (grown * 2 >= kStaticIndexBufferBytes || next.m_BatchKey != first.m_BatchKey ||
                        next.IsStrip() != first.IsStrip() || next.m_Buffer != first.m_Buffer ||
                        entries[j].m_TransformType != firstEntry.m_TransformType || next.m_Missing != first.m_Missing)
                        break;
                    budget = grown;
                }
            }
            // A run of one gains nothing from the copy and falls through to the single draws, as
            // does a run that DrawStaticRun turns down.
            if (j - i >= 2)
                drawn = DrawStaticRun(entries, members.data(), i, j, channels);
        }
        else if (first.m_Buffer && first.m_Missing == 0 && dynamicEnabled &&
                 channelCount * first.VertexCount() <= kMaxAttributes)
        {
            // Dynamic run: small meshes transformed into one chunk. An entry that fails a test ends
            // the run uncounted.
            int vertices = first.VertexCount();
            int budget = first.IndexCount() + 1;
            for (; j < count; ++j)
            {
                const Member& next = members[j];
                // The attribute limit applies to each mesh alone: 3 channels and 100 vertices
                // weigh 300, whatever the run already holds. Missing channels rule a mesh out
                // because the transform reads every required stream. The vertex limit keeps the
                // highest rebased index at 65535, the most 16 bits can hold.
                if (next.m_Buffer == nullptr || next.m_BatchKey != nullptr || next.m_Missing != 0 ||
                    channelCount * next.VertexCount() > kMaxAttributes ||
                    budget + next.IndexCount() + 3 > kMaxIndexBudget ||
                    vertices + next.VertexCount() > kMaxRunVertices || next.IsStrip() != first.IsStrip() ||
                    entries[j].m_TransformType != firstEntry.m_TransformType)
                    break;
                vertices += next.VertexCount();
                budget += next.IndexCount() + 3;
            }
            if (j - i >= 2)
                drawn = DrawDynamicRun(entries, members.data(), i, j, channels, vertices, budget);
        }
        if (!drawn)
        {
            // Covers the whole span, so a run that could not be merged still draws each member
            // that has a buffer, with its own matrix.
            for (int k = i; k < j; ++k)
            {
                const Member& member = members[k];
                if (member.m_Buffer == nullptr)
                    continue;
                SetObjectTransformOnDevice(entries[k].m_Matrix, entries[k].m_TransformType);
                MeshDrawing::DrawVBOSubmesh(*member.m_Buffer, *member.m_Mesh, channels, entries[k].m_SubMesh,
                                            member.m_Missing);
            }
        }
        i = j;
    }
}

// Copies the index values unchanged, since the members of a static run share one vertex buffer.
// Returns the submesh's vertex count for the caller's total and leaves it to the caller to provide
// enough room.
int DynamicBatcher::AppendStaticIndices(uint16_t* buffer, int& used, const SubMesh& subMesh, const uint8_t* indexData)
{
    const uint8_t* source = indexData + subMesh.firstByte;
    const int count = static_cast<int>(subMesh.indexCount);
    const bool strip = subMesh.isTriStrip != 0;
    // An empty submesh adds nothing; the join below would otherwise read a first index that does
    // not exist.
    if (count > 0)
    {
        // Two degenerate triangles join this strip to the one before.
        if (strip && used > 0)
        {
            // Repeats the previous strip's last index, then the new strip's first. Strips a b c d
            // e and f g h i become a b c d e e, e f, f g h i: each strip leaves an even count, so
            // the next starts at an even position and keeps its facing.
            buffer[used] = buffer[used - 1];
            buffer[used + 1] = ReadIndex(source, 0);
            used += 2;
        }
        std::memcpy(buffer + used, source, 2 * static_cast<size_t>(count));
        used += count;
        // An odd strip repeats its last index so that the next one keeps its winding.
        if (strip && (count & 1))
        {
            buffer[used] = buffer[used - 1];
            ++used;
        }
    }
    return static_cast<int>(subMesh.vertexCount);
}

// Appends one member at the write positions and advances them. The early returns come before any
// of the four references changes, so a member that cannot be read leaves the chunk's pointers and
// counts consistent for the next one.
void DynamicBatcher::AppendTransformed(uint8_t*& vertices, uint16_t*& indices, int& baseVertex, int& written,
                                       const Matrix4x4f& matrix, Mesh& mesh, const SubMesh& subMesh,
                                       const ChannelAssigns& channels, int stride)
{
    const int required = static_cast<int>(channels.GetSourceMap());
    int missing = 0;
    VBO* buffer = mesh.AcquireVertexBuffer(required, missing);
    if (buffer == nullptr)
        return;
    VertexBufferData indexRecord;
    if (!MapIndices(*buffer, indexRecord))
        return;
    if (!SubMeshInside(subMesh, indexRecord))
    {
        // MapIndices left the buffer mapped, so this exit has to release it.
        buffer->UnmapIndexData();
        return;
    }
    const uint8_t* indexData = static_cast<const uint8_t*>(indexRecord.m_IndexData);
    VertexBufferData streams;
    buffer->MapVertexStreamForRead(streams);

    // Indices, rebased to where this member's vertices land.
    const uint8_t* source = indexData + subMesh.firstByte;
    const int count = static_cast<int>(subMesh.indexCount);
    const bool strip = subMesh.isTriStrip != 0;
    // Moves indices from the mesh's numbering to the chunk's: with firstVertex 200 and baseVertex
    // 50 the shift is -150, and index 203 becomes 53.
    const int delta = baseVertex - static_cast<int>(subMesh.firstVertex);
    uint16_t* out = indices;
    if (count > 0)
    {
        if (strip && baseVertex != 0 && written > 0)
        {
            // The index before the write position belongs to the previous member and is already
            // rebased, so it is copied without the shift. The written > 0 test makes sure there is
            // one.
            out[0] = indices[-1];
            out[1] = static_cast<uint16_t>(ReadIndex(source, 0) + delta);
            out += 2;
        }
        for (int i = 0; i < count; ++i)
            *out++ = static_cast<uint16_t>(ReadIndex(source, i) + delta);
        // Pads odd strips to an even length, as AppendStaticIndices does, so the next member's
        // winding holds.
        if (strip && (count & 1))
        {
            *out = out[-1];
            ++out;
        }
    }
    // Includes the join and repeat indices, so that written matches what the chunk really holds.
    const int appended = static_cast<int>(out - indices);
    written += appended;
    indices = out;

    // Vertices from the member's first one.
    const void* sources[kChannelCount] = {};
    int strides[kChannelCount] = {};
    bool complete = true;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        if ((required & (1 << channel)) == 0)
            continue;
        if (streams.m_Channels[channel] == nullptr)
        {
            ConsolePrintf("chns: %d req: %d\n", 1 << channel, required);
            // A missing stream also keeps this member off the strided path below, which assumes
            // that each required source is there.
            complete = false;
            continue;
        }
        // A stride of 0 or less is read as tightly packed, one channel element after another.
        strides[channel] = streams.m_Strides[channel] > 0 ? streams.m_Strides[channel] : GetChannelByteSize(channel);
        sources[channel] = static_cast<const uint8_t*>(streams.m_Channels[channel]) +
                           static_cast<size_t>(subMesh.firstVertex) * strides[channel];
    }
    const int vertexCount = static_cast<int>(subMesh.vertexCount);
    const int positionStride = streams.m_Strides[kChannelVertex];
    // 12 bytes is three floats, a stream of positions alone. Another non-zero stride is taken to
    // mean interleaved vertices, where one stride serves all sources; 0 and 12 go through the
    // variant with a stride per channel.
    if (complete && (required & kChannelMaskVertex) && positionStride != 0 && positionStride != 12)
        TransformVerticesStrided(sources[kChannelVertex], sources[kChannelNormal], sources[kChannelColor],
                                 sources[kChannelTexCoord0], sources[kChannelTexCoord1], sources[kChannelTangent],
                                 vertices, matrix, vertexCount, positionStride);
    else
        TransformVerticesChannels(sources, strides, required, vertices, matrix, vertexCount,
                                  GetDeviceCaps().m_NeedsToSwizzleVertexColors);
    // The stride must equal what the transform functions write per vertex, or the next member
    // would land in the wrong place. baseVertex moves by the same number of vertices, which keeps
    // the next member's rebasing in step.
    vertices += static_cast<size_t>(vertexCount) * stride;
    baseVertex += vertexCount;

    // Both mappings made above are released here.
    buffer->UnmapVertexStream();
    buffer->UnmapIndexData();
}
