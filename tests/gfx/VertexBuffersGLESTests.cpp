// The ES 1.1 device's vertex data on a real ES 1.1 context: immediate-mode batches, static mesh
// buffers with client arrays, and the dynamic chunk protocol, checked through the recording layer
// and by drawing.
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"

#include <GLES/gl.h>

#include <vector>

namespace
{
using VertexBuffersGLESTest = GLESDeviceTest;

// Drives the device's vertex paths and judges them in two ways: by the arguments and number of the
// recorded GL calls, and by reading back a pixel after a draw. MakeStrip builds a mesh, Streams
// wraps it as the pointers a mesh buffer is updated from, and CountArgument pulls one argument out
// of every recorded call of a name. Where calls are counted, a recorder is made or reset shortly
// before the calls under test, so that earlier setup stays out of the counts.
struct Mesh
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint16_t> indices;
};

// A strip over the clip rectangle: vertexCount vertices zig-zagging left to right.
Mesh MakeStrip(int vertexCount)
{
    Mesh mesh;
    for (int i = 0; i < vertexCount; ++i)
    {
        // Integer division puts two vertices in each column, so both ends of a rung share an x.
        // With 10 vertices there are (10 - 1) / 2 = 4 steps: vertices 0 and 1 land at -1, vertices
        // 8 and 9 at -1 + 2 * 4 / 4 = 1. The count must be at least 3, or the divisor is zero.
        const float x = -1.0f + 2.0f * (i / 2) / ((vertexCount - 1) / 2);
        mesh.positions.insert(mesh.positions.end(), {x, (i % 2) ? 1.0f : -1.0f, 0.0f});
        mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, 1.0f});
        mesh.indices.push_back(static_cast<uint16_t>(i));
    }
    return mesh;
}

// Copies nothing: the result points into the mesh's vectors, so the mesh must outlive it and must
// not grow while it is in use.
VertexBufferData Streams(Mesh& mesh, bool withNormals)
{
    VertexBufferData data;
    data.m_Channels[kChannelVertex] = mesh.positions.data();
    if (withNormals)
        data.m_Channels[kChannelNormal] = mesh.normals.data();
    // Three floats make a vertex: 30 floats give 10 vertices.
    data.m_VertexCount = static_cast<int>(mesh.positions.size() / 3);
    data.m_IndexData = mesh.indices.data();
    // Bytes per index, which has to match the uint16_t elements of Mesh::indices.
    data.m_IndexElementSize = 2;
    data.m_IndexCount = static_cast<int>(mesh.indices.size());
    return data;
}

// The index is the zero-based position in the GL call: the count is argument 2 of
// glDrawArrays(mode, first, count) but argument 1 of glDrawElements(mode, count, type, indices).
std::vector<double> CountArgument(const GLCallRecorder& recorder, const char* name, int index)
{
    std::vector<double> counts;
    for (const RecordedGLCall& call : recorder.CallsTo(name))
        counts.push_back(call.m_Args[index]);
    return counts;
}

TEST_F(VertexBuffersGLESTest, ImmediateModeBatchesEndOnWholePrimitives)
{
    GfxDeviceGLES& device = Device();
    {
        GLCallRecorder recorder;
        device.ImmediateBegin(kPrimitiveTriangles);
        for (int i = 0; i < 300; ++i)
            device.ImmediateVertex(0, 0, 0);
        device.ImmediateEnd();
        // Both batches divide by three: 252 vertices are 84 triangles and 48 are the other 16, so
        // no triangle is split between two draws.
        EXPECT_EQ(std::vector<double>({252, 48}), CountArgument(recorder, "DrawArrays", 2));
    }
    {
        GLCallRecorder recorder;
        device.ImmediateBegin(kPrimitiveQuads);
        for (int i = 0; i < 8; ++i)
            device.ImmediateVertex(0, 0, 0);
        device.ImmediateEnd();
        // ES 1.1 has no quad primitive, so quads go out as indexed triangles: 8 vertices are 2
        // quads, each of 2 triangles or 6 indices, which makes 12 in one call.
        EXPECT_EQ(std::vector<double>({12}), CountArgument(recorder, "DrawElements", 1));
        // Nothing begun draws nothing.
        recorder.Reset();
        device.ImmediateEnd();
        EXPECT_EQ(0, recorder.Total());
    }
}

TEST_F(VertexBuffersGLESTest, ImmediateQuadsDrawWithTheCurrentColour)
{
    GfxDeviceGLES& device = Device();
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kClearColor, black, 1.0f, 0);
    device.SetColor(ColorRGBAf(1, 0, 0, 1));
    device.ImmediateBegin(kPrimitiveQuads);
    // The corners follow the outline of the quad, not a zigzag as in a strip, and reach -1 and 1
    // on both axes so that the sampled pixel is covered.
    device.ImmediateVertex(-1, -1, 0);
    device.ImmediateVertex(-1, 1, 0);
    device.ImmediateVertex(1, 1, 0);
    device.ImmediateVertex(1, -1, 0);
    device.ImmediateEnd();
    const std::vector<int> pixel = ReadAt(4, 4);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
}

TEST_F(VertexBuffersGLESTest, MeshStripsCountTheirTrianglesAndRepeatDrawsSendNoArraySetup)
{
    GfxDeviceGLES& device = Device();
    Mesh mesh = MakeStrip(10);
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(Streams(mesh, false));
    vbo->UpdateIndexData(Streams(mesh, false));
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    ChannelAssigns channels;
    // Only positions are bound, so the colour of the draw has to come from SetColor.
    channels.Bind(kChannelVertex, kBindVertex);
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kClearColor, black, 1.0f, 0);
    device.SetColor(ColorRGBAf(0, 1, 0, 1));
    device.GetFrameStats().ResetCounters();
    GLCallRecorder recorder;
    vbo->DrawVBO(channels, 0, 10, 1, 8, 0, 10, 0);
    // Every strip vertex after the second adds a triangle: 10 - 2 = 8.
    EXPECT_EQ(8, device.GetFrameStats().GetDraws().m_DrawnTriangles);
    EXPECT_EQ(1, device.GetFrameStats().GetDraws().m_Calls);
    // Element 1 is green, which the clear left at 0, so 255 shows that the strip reached the
    // target.
    EXPECT_EQ(255, ReadAt(4, 4)[1]);
    // The arrays stay as they were set: the same draw again points, but enables nothing.
    recorder.Reset();
    vbo->DrawVBO(channels, 0, 10, 1, 8, 0, 10, 0);
    EXPECT_EQ(0, recorder.Count("EnableClientState") + recorder.Count("DisableClientState")) << recorder.Describe();
    EXPECT_EQ(1, recorder.Count("DrawElements"));
    device.DeleteVBO(vbo);
}

TEST_F(VertexBuffersGLESTest, DynamicChunksDrawQuadsFromTheSharedIndexListAndEmptyChunksNothing)
{
    GfxDeviceGLES& device = Device();
    DynamicVBO& dynamic = device.GetDynamicVBO();
    ChannelAssigns channels;
    channels.Bind(kChannelVertex, kBindVertex);
    void* vertices = nullptr;
    void* indices = nullptr;
    GLCallRecorder recorder;
    // Whole quads only: two vertices past the tenth quad add no triangle.
    for (int vertexCount : {40, 42})
    {
        // An assertion that ends the test, because the loop below writes through the returned
        // pointer.
        ASSERT_TRUE(dynamic.GetChunk(kChannelMaskVertex, vertexCount, 0, kDynamicQuads, &vertices, &indices));
        float* out = static_cast<float*>(vertices);
        // The mask asks for positions alone, so the chunk holds three floats per vertex: 120
        // floats for 40 vertices, 126 for 42.
        for (int i = 0; i < vertexCount * 3; ++i)
            out[i] = 0.0f;
        dynamic.ReleaseChunk(vertexCount, 0);
        recorder.Reset();
        dynamic.DrawChunk(channels, 20);
        // 42 / 4 is still 10 whole quads, and 10 quads of 6 indices give 60 for both counts.
        EXPECT_EQ(std::vector<double>({60}), CountArgument(recorder, "DrawElements", 1)) << vertexCount;
    }

    ASSERT_TRUE(dynamic.GetChunk(kChannelMaskVertex, 4, 6, kDynamicTriangles, &vertices, &indices));
    // The chunk was requested with room for 4 vertices and 6 indices but is released with none
    // used. The draw after it must then issue no GL call and leave the draw count at zero,
    // although it is asked for 2 triangles.
    dynamic.ReleaseChunk(0, 0);
    device.GetFrameStats().ResetCounters();
    recorder.Reset();
    dynamic.DrawChunk(channels, 2);
    EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
    EXPECT_EQ(0, device.GetFrameStats().GetDraws().m_Calls);
}
} // namespace
