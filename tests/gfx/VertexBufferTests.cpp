// Vertex data on the ES 2.0 device: interleaving routines, static buffers (GL buffers per usage,
// index buffer sizes, mappings), the dynamic chunk protocol, and immediate-mode batches, checked
// through the recording layer and by drawing on a real context.
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <cstring>

namespace
{
using VertexBufferTest = GfxDeviceTest;

// Source data for one quad, with positions and colours in separate arrays as a mesh would supply
// them. The vertex buffer code does the interleaving.
struct Quad
{
    float positions[4][3];
    ColorRGBA32 colors[4];
    uint16_t indices[6];
};

// A quad over the clip rectangle (x0, y0)-(x1, y1), two triangles.
Quad MakeQuad(float x0, float y0, float x1, float y1)
{
    // Corners run round the outline from (x0, y0), and the two triangles 0 1 2 and 0 2 3 share the
    // diagonal between corners 0 and 2.
    Quad quad = {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}},
                 {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                  ColorRGBA32(255, 255, 255, 255)},
                 {0, 1, 2, 0, 2, 3}};
    return quad;
}

// The result points into quad and copies nothing, which is why it takes a non-const reference: the
// quad has to outlive any use of the streams. Strides are left unset, meaning tightly packed
// arrays.
VertexBufferData Streams(Quad& quad)
{
    VertexBufferData data;
    data.m_Channels[kChannelVertex] = quad.positions;
    data.m_Channels[kChannelColor] = quad.colors;
    data.m_VertexCount = 4;
    data.m_IndexData = quad.indices;
    // Bytes per index, matching the uint16_t array.
    data.m_IndexElementSize = 2;
    data.m_IndexCount = 6;
    return data;
}

// The solid-colour programs need the position alone, so colours in a buffer are stepped over by
// the stride and not bound.
ChannelAssigns PositionOnly()
{
    ChannelAssigns channels;
    channels.Bind(kChannelVertex, kBindVertex);
    return channels;
}

TEST(VertexStreams, ChannelsAreInterleavedInOrderAtTheirPackedSizes)
{
    float positions[2][3] = {{1, 2, 3}, {4, 5, 6}};
    ColorRGBA32 colors[2] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8)};
    // Texture coordinates with a stride of 12: every third float is skipped.
    float uvs[2][3] = {{0.5f, 0.25f, 99}, {0.75f, 1.0f, 99}};
    VertexBufferData data;
    data.m_Channels[kChannelVertex] = positions;
    data.m_Channels[kChannelColor] = colors;
    data.m_Channels[kChannelTexCoord0] = uvs;
    // The source stride differs from the packed size of 8, so the copy must step 12 bytes and
    // write 8; a 99 in the output would mean that it had not.
    data.m_Strides[kChannelTexCoord0] = 12;
    data.m_VertexCount = 2;
    // Position 12, colour 4 and texture coordinate 8 make 24 bytes a vertex, so 48 for two.
    EXPECT_EQ(48u, CalculateVertexDataSize(data));
    uint8_t out[48] = {};
    // The return value is the interleaved stride, with 0 meaning that no routine exists for the
    // set of channels.
    ASSERT_EQ(24, CopyVertexStreams(data, out));
    float position[3], uv[2];
    ColorRGBA32 color;
    // The second vertex is checked, as it also proves the stride: position at 24, colour at 24 +
    // 12 = 36, coordinates at 24 + 16 = 40.
    std::memcpy(position, out + 24, 12);
    std::memcpy(&color, out + 24 + 12, 4);
    std::memcpy(uv, out + 24 + 16, 8);
    EXPECT_EQ(4.0f, position[0]);
    EXPECT_EQ(6.0f, position[2]);
    EXPECT_EQ(ColorRGBA32(5, 6, 7, 8), color);
    EXPECT_EQ(0.75f, uv[0]);
    EXPECT_EQ(1.0f, uv[1]);

    VertexBufferData normalsOnly;
    normalsOnly.m_Channels[kChannelNormal] = positions;
    normalsOnly.m_VertexCount = 2;
    EXPECT_EQ(0, CopyVertexStreams(normalsOnly, out));
    // Position, both texture coordinates and tangent have no routine either.
    float wide[16] = {};
    // Sixteen floats cover the largest channel, a tangent of four floats, for the single vertex
    // described.
    VertexBufferData unrouted;
    unrouted.m_Channels[kChannelVertex] = wide;
    unrouted.m_Channels[kChannelTexCoord0] = wide;
    unrouted.m_Channels[kChannelTexCoord1] = wide;
    unrouted.m_Channels[kChannelTangent] = wide;
    unrouted.m_VertexCount = 1;
    EXPECT_EQ(0, CopyVertexStreams(unrouted, out));
    // Packed bytes in channel order; the interleaved offsets above are sums of these.
    const int sizes[kChannelCount] = {12, 12, 4, 8, 8, 16};
    for (int channel = 0; channel < kChannelCount; ++channel)
        EXPECT_EQ(sizes[channel], GetChannelByteSize(channel));
}

TEST_F(VertexBufferTest, UsageOneMakesThreeGLBuffersAndIndexBuffersCarryEightBytesMore)
{
    GfxDevice& device = Device();
    Quad quad = MakeQuad(-1, -1, 1, 1);
    VBO* normal = device.CreateVBO();
    VBO* skinned = device.CreateVBO();
    // Set before the first upload, since the usage decides how many GL buffers are made and which
    // hint they get.
    skinned->SetUsage(kVBOUsageDynamic);
    GLCallRecorder recorder;
    normal->UpdateVertexData(Streams(quad));
    skinned->UpdateVertexData(Streams(quad));
    EXPECT_EQ(1, static_cast<GLES2VBO*>(normal)->GetGLBufferCount());
    EXPECT_EQ(3, static_cast<GLES2VBO*>(skinned)->GetGLBufferCount());
    // Each buffer is filled with the interleaved copy: 32 + 4 x 16 bytes.
    const std::vector<RecordedGLCall> uploads = recorder.CallsTo("BufferData");
    // One upload from the normal buffer and three from the dynamic one, in that order, so index 3
    // below belongs to the dynamic buffer.
    ASSERT_EQ(4u, uploads.size());
    for (const RecordedGLCall& upload : uploads)
        EXPECT_EQ(96, upload.m_Args[1]);
    EXPECT_EQ(GL_DYNAMIC_DRAW, uploads[3].m_Args[3]);

    uint16_t indices[300];
    for (int i = 0; i < 300; ++i)
        indices[i] = static_cast<uint16_t>(i % 4);
    VertexBufferData indexData;
    indexData.m_IndexData = indices;
    indexData.m_IndexElementSize = 2;
    indexData.m_IndexCount = 300;
    normal->UpdateIndexData(indexData);
    // 300 indices of 2 bytes are 600, plus 8.
    EXPECT_EQ(608, static_cast<GLES2VBO*>(normal)->GetIndexBufferSize());
    // The reported data size leaves out the 32 extra vertex bytes but includes the 8 of the index
    // buffer: 64 + 608 = 672.
    EXPECT_EQ(96 + 608, normal->GetVertexDataSize() + 32);

    VertexBufferData streams;
    // Preset to a real pointer to show that GetVertexStreams clears it. The vertices cannot be
    // read back here, but the index description still can.
    streams.m_Channels[kChannelVertex] = quad.positions;
    EXPECT_TRUE(normal->GetVertexStreams(streams));
    EXPECT_EQ(0, streams.m_VertexCount);
    EXPECT_EQ(nullptr, streams.m_Channels[kChannelVertex]);
    EXPECT_EQ(300, streams.m_IndexCount);

    // Compared as a difference, because other vertex buffers may be registered at the same time.
    const int registered = GetRegisteredVBOCount();
    device.DeleteVBO(normal);
    device.DeleteVBO(skinned);
    EXPECT_EQ(registered - 2, GetRegisteredVBOCount());
}

TEST_F(VertexBufferTest, MappingAOneBufferVBOKeepsItsBufferAndTheWritesAreDrawn)
{
    GfxDevice& device = Device();
    GpuProgram* program = CreateGpuProgram(SolidColorProgramText("vec4(0.0, 1.0, 0.0, 1.0)"), nullptr);
    ASSERT_TRUE(IsGpuProgramSupported(program));
    Quad quad = MakeQuad(-1, -1, 0, 0); // lower left
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(Streams(quad));
    // The same description serves both calls: the vertex update reads the channels and the index
    // update reads the index fields.
    vbo->UpdateIndexData(Streams(quad));
    // Remembered to show that mapping writes into the same GL buffer when the object owns just
    // one.
    const unsigned buffer = static_cast<GLES2VBO*>(vbo)->GetCurrentGLBuffer();

    VertexBufferData mapped;
    ASSERT_TRUE(vbo->MapVertexStream(mapped));
    EXPECT_TRUE(vbo->IsMapped());
    EXPECT_EQ(buffer, static_cast<GLES2VBO*>(vbo)->GetCurrentGLBuffer());
    // Move the quad to the upper right through the mapping (every vertex written anew).
    const Quad moved = MakeQuad(0, 0, 1, 1);
    for (int v = 0; v < 4; ++v)
    {
        // The mapping exposes interleaved memory: a channel's pointer marks its first value, and
        // the next vertex lies one stride further on, not 12 bytes.
        uint8_t* vertex =
            static_cast<uint8_t*>(mapped.m_Channels[kChannelVertex]) + v * mapped.m_Strides[kChannelVertex];
        std::memcpy(vertex, moved.positions[v], 12);
        std::memcpy(static_cast<uint8_t*>(mapped.m_Channels[kChannelColor]) + v * mapped.m_Strides[kChannelColor],
                    &moved.colors[v], 4);
    }
    // The mapping has to end before the draw, when the written vertices become the buffer's
    // contents.
    vbo->UnmapVertexStream();
    EXPECT_FALSE(vbo->IsMapped());
    EXPECT_FALSE(vbo->IsVertexBufferLost());

    const float black[4] = {0, 0, 0, 1};
    device.Clear(kClearColor, black, 1, 0);
    device.SetGpuPrograms(program, nullptr);
    // Six indices, two triangles and four vertices: the whole quad.
    vbo->DrawVBO(PositionOnly(), 0, 6, 0, 2, 0, 4, 0);
    unsigned char upperRight[4], lowerLeft[4];
    // On a 320 x 480 surface these points are the centres of the upper right and lower left
    // quarters. Green at the first and none at the second shows that the quad has moved, not
    // merely been drawn again.
    ReadPixel(240, 360, upperRight);
    ReadPixel(80, 120, lowerLeft);
    EXPECT_EQ(255, upperRight[1]);
    EXPECT_EQ(0, lowerLeft[1]);

    // A buffer rewritten every frame moves on to its next GL buffer.
    VBO* skinned = device.CreateVBO();
    skinned->SetUsage(kVBOUsageDynamic);
    skinned->UpdateVertexData(Streams(quad));
    // Taken after the upload, so the later comparison shows the step made by the mapping alone.
    const unsigned first = static_cast<GLES2VBO*>(skinned)->GetCurrentGLBuffer();
    ASSERT_TRUE(skinned->MapVertexStream(mapped));
    skinned->UnmapVertexStream();
    EXPECT_NE(first, static_cast<GLES2VBO*>(skinned)->GetCurrentGLBuffer());
    EXPECT_FALSE(skinned->IsVertexBufferLost());

    // The program is unset before its reference is released at the end.
    device.SetGpuPrograms(nullptr, nullptr);
    device.DeleteVBO(vbo);
    device.DeleteVBO(skinned);
    ReleaseGpuProgramReference(program);
}

TEST_F(VertexBufferTest, RepeatedDrawsOfOneMeshReuseItsVertexArrayAndClientDrawsStillWork)
{
    GfxDevice& device = Device();
    GpuProgram* program = CreateGpuProgram(SolidColorProgramText("vec4(1.0, 0.0, 0.0, 1.0)"), nullptr);
    ASSERT_TRUE(IsGpuProgramSupported(program));
    Quad quad = MakeQuad(-1, -1, 0, 0);
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(Streams(quad));
    vbo->UpdateIndexData(Streams(quad));
    device.SetGpuPrograms(program, nullptr);
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kClearColor, black, 1, 0);
    GLCallRecorder recorder;
    for (int i = 0; i < 3; ++i)
        vbo->DrawVBO(PositionOnly(), 0, 6, 0, 2, 0, 4, 0);
    // Three draws with the same channels build and bind one vertex array and set one attribute
    // pointer, for the position. Only the DrawElements calls repeat.
    EXPECT_EQ(1, recorder.Count("GenVertexArraysOES"));
    EXPECT_EQ(1, recorder.Count("BindVertexArrayOES"));
    EXPECT_EQ(1, recorder.Count("VertexAttribPointer"));
    EXPECT_EQ(3, recorder.Count("DrawElements"));

    // Immediate mode after it draws from client memory (vertex array 0 first).
    DrawQuad(0, 0, 1, 1);
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(GetGLES().GetError()));
    unsigned char upperRight[4], lowerLeft[4];
    ReadPixel(240, 360, upperRight);
    ReadPixel(80, 120, lowerLeft);
    // Both quarters must be red: the upper right from the immediate quad and the lower left from
    // the buffer, which the later draw must not have disturbed.
    EXPECT_EQ(255, upperRight[0]);
    EXPECT_EQ(255, lowerLeft[0]);

    // A unit generating coordinates from normals never draws through a vertex array object.
    device.SetGpuPrograms(nullptr, nullptr);
    const unsigned texture = device.NewTextureID();
    device.SetTexture(0, texture, kTexDim2D);
    device.SetTextureTransform(0, kTexDim2D, kTexGenSphereMap, true, nullptr);
    EXPECT_TRUE(device.AnyUnitUsesNormalTexGen());
    // Clears the earlier calls, so the vertex array made by the first draws is not counted against
    // this one.
    recorder.Reset();
    vbo->DrawVBO(PositionOnly(), 0, 6, 0, 2, 0, 4, 0);
    // Binding vertex array 0 is allowed, because that is how the device leaves a vertex array
    // object; any other name would break the rule.
    for (const RecordedGLCall& call : recorder.CallsTo("BindVertexArrayOES"))
        EXPECT_EQ(0, call.m_Args[0]);
    EXPECT_EQ(0, recorder.Count("GenVertexArraysOES"));

    device.DeleteVBO(vbo);
    ReleaseGpuProgramReference(program);
}

TEST_F(VertexBufferTest, DynamicChunksFollowTheirProtocol)
{
    GfxDevice& device = Device();
    DynamicVBO& dynamic = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // 12 + 4 + 8 bytes a vertex.
    const unsigned positionColorUV = kChannelMaskVertex | kChannelMaskColor | kChannelMaskTexCoord0;
    ASSERT_TRUE(dynamic.GetChunk(positionColorUV, 3, 0, kDynamicTriangleStrip, &vertices, &indices));
    EXPECT_EQ(nullptr, indices);
    // Quads take their indices from the buffer even when some are asked for.
    ASSERT_TRUE(dynamic.GetChunk(kChannelMaskVertex, 8, 12, kDynamicQuads, &vertices, &indices));
    EXPECT_EQ(nullptr, indices);
    float* positions = static_cast<float*>(vertices);
    // Two quads, lower left and upper right. The chunk holds positions alone, so vertices lie 12
    // bytes apart and the table can be copied in one go.
    const float corners[8][3] = {{-1, -1, 0}, {-1, 0, 0}, {0, 0, 0}, {0, -1, 0},
                                 {0, 0, 0},   {0, 1, 0},  {1, 1, 0}, {1, 0, 0}};
    std::memcpy(positions, corners, sizeof(corners));
    // States how many vertices and indices were really written, which may differ from what was
    // asked for.
    dynamic.ReleaseChunk(8, 0);
    GpuProgram* program = CreateGpuProgram(SolidColorProgramText("vec4(0.0, 0.0, 1.0, 1.0)"), nullptr);
    device.SetGpuPrograms(program, nullptr);
    GLCallRecorder recorder;
    dynamic.DrawChunk(PositionOnly(), 4);
    const std::vector<RecordedGLCall> draws = recorder.CallsTo("DrawElements");
    ASSERT_EQ(1u, draws.size());
    // ES has no quad primitive, so each quad becomes two triangles: 2 quads x 6 indices = 12,
    // taken from the shared quad indices.
    EXPECT_EQ(GL_TRIANGLES, draws[0].m_Args[0]);
    EXPECT_EQ(12, draws[0].m_Args[1]);
    unsigned char pixel[4];
    ReadPixel(240, 360, pixel);
    EXPECT_EQ(255, pixel[2]);

    // Dropped chunks draw nothing.
    ASSERT_TRUE(dynamic.GetChunk(kChannelMaskVertex, 0, 0, kDynamicTriangleStrip, &vertices, &indices));
    dynamic.ReleaseChunk(0, 0);
    ASSERT_TRUE(dynamic.GetChunk(kChannelMaskVertex, 3, 3, kDynamicTriangles, &vertices, &indices));
    EXPECT_NE(nullptr, indices);
    // Indices were asked for but none written, so the chunk counts as dropped, just like the one
    // released with no vertices.
    dynamic.ReleaseChunk(3, 0);
    recorder.Reset();
    dynamic.DrawChunk(PositionOnly(), 1);
    EXPECT_EQ(0, recorder.Total());

    device.SetGpuPrograms(nullptr, nullptr);
    ReleaseGpuProgramReference(program);
}

TEST_F(VertexBufferTest, ChunkVertexMemoryIsRoundedUpByThirtyTwoBytesOffMultiplesOfSixtyFour)
{
    DynamicGLES2VBO dynamic;
    void* vertices = nullptr;
    const unsigned stride24 = kChannelMaskVertex | kChannelMaskColor | kChannelMaskTexCoord0;
    // Vertex memory starts at 32768 bytes; a bigger chunk grows it to the computed size.
    ASSERT_TRUE(dynamic.GetChunk(stride24, 1999, 0, kDynamicTriangleStrip, &vertices, nullptr));
    // 1999 x 24 = 47976 is more than the starting 32768. It leaves 40 when divided by 64, so 32
    // bytes are added, giving 48008.
    EXPECT_EQ(1999u * 24u + 32u, dynamic.GetVertexCapacity());
    ASSERT_TRUE(
        dynamic.GetChunk(kChannelMaskVertex | kChannelMaskTangent, 4096, 0, kDynamicTriangleStrip, &vertices, nullptr));
    // 4096 x (12 + 16) = 114688 is 1792 x 64, a multiple of 64, so nothing is added.
    EXPECT_EQ(4096u * 28u, dynamic.GetVertexCapacity());
}

TEST_F(VertexBufferTest, LongImmediateRunsAreDrawnInBatchesAtPrimitiveBoundaries)
{
    GfxDevice& device = Device();
    const struct
    {
        int primitive;
        const char* call;
        // A batch ends after 252 vertices, a multiple of both 3 and 4, so no triangle or quad is
        // split. The 300 vertices make 252 + 48. For quads those are 63 and 12 quads of 6 indices:
        // 378 and 72.
        std::vector<double> counts; // vertices drawn, or indices for quads
    } cases[] = {{kPrimitiveTriangles, "DrawArrays", {252, 48}}, {kPrimitiveQuads, "DrawElements", {378, 72}}};
    for (const auto& c : cases)
    {
        device.GetFrameStats().ResetCounters();
        GLCallRecorder recorder;
        device.ImmediateBegin(c.primitive);
        for (int i = 0; i < 300; ++i)
            device.ImmediateVertex(0, 0, 0);
        device.ImmediateEnd();
        const std::vector<RecordedGLCall> draws = recorder.CallsTo(c.call);
        // Fatal on a wrong number of draws, because the loop below indexes both lists together.
        ASSERT_EQ(c.counts.size(), draws.size()) << c.call;
        // The count is argument 1 of glDrawElements but argument 2 of glDrawArrays, which has the
        // first vertex before it.
        for (size_t i = 0; i < draws.size(); ++i)
            EXPECT_EQ(c.counts[i], draws[i].m_Args[c.primitive == kPrimitiveQuads ? 1 : 2]) << c.call;
        EXPECT_EQ(2, device.GetFrameStats().GetDraws().m_Calls);
        // 300 vertices are 75 quads of two triangles, 150 in all, or 100 separate triangles.
        EXPECT_EQ(c.primitive == kPrimitiveQuads ? 150 : 100, device.GetFrameStats().GetDraws().m_Triangles);
    }
}
} // namespace
