// A mesh's vertex buffer on the ES 2.0 device: written when new channels are asked for or the
// data changed, and not again otherwise; missing channels reported, colours filled white.
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/VBO.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kArrayBuffer = 0x8892;

int VertexWrites(const GLCallRecorder& recorder)
{
    int writes = 0;
    for (const char* name : {"BufferData", "BufferSubData"})
    {
        for (const RecordedGLCall& call : recorder.CallsTo(name))
            writes += call.m_Args[0] == kArrayBuffer ? 1 : 0;
    }
    return writes;
}

class MeshVertexBufferTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        RegisterEngineClassesForTests();
        m_Mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
        const Vector3f vertices[] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
        const uint32_t triangle[] = {0, 1, 2};
        m_Mesh->SetVertices(vertices, 3);
        m_Mesh->SetTriangles(triangle, 3, 0, false);
    }
    void TearDown() override
    {
        DestroyEngineObject(m_Mesh);
        GfxDeviceTest::TearDown();
    }
    Mesh* m_Mesh = nullptr;
};
} // namespace

TEST_F(MeshVertexBufferTest, ChannelsAreWrittenOnlyWhenNewOnesAreAskedFor)
{
    GLCallRecorder recorder;
    int missing = -1;
    ASSERT_NE(nullptr, m_Mesh->AcquireVertexBuffer(kChannelMaskVertex, missing));
    EXPECT_EQ(0, missing);
    EXPECT_EQ(1, VertexWrites(recorder));
    recorder.Reset();

    VBO* buffer = m_Mesh->AcquireVertexBuffer(kChannelMaskVertex | kChannelMaskNormal, missing);
    EXPECT_EQ(kChannelMaskNormal, missing);
    EXPECT_EQ(1, VertexWrites(recorder));
    recorder.Reset();

    // The buffered channels only grow: positions alone write nothing, the normal is still missing
    // only when asked for.
    EXPECT_EQ(buffer, m_Mesh->AcquireVertexBuffer(kChannelMaskVertex, missing));
    EXPECT_EQ(0, missing);
    EXPECT_EQ(0, VertexWrites(recorder));
    EXPECT_EQ(0, recorder.Count("BufferData") + recorder.Count("BufferSubData"));

    // Colours are filled white rather than missing; the second UV set falls back to the first.
    const Vector2f uv[] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 0)};
    m_Mesh->SetUV(uv, 3);
    m_Mesh->AcquireVertexBuffer(kChannelMaskColor | kChannelMaskTexCoord1, missing);
    EXPECT_EQ(0, missing);
    EXPECT_EQ(3u, m_Mesh->m_Colors.size());
    EXPECT_EQ(1, VertexWrites(recorder));

    // An edit rewrites at the next request.
    recorder.Reset();
    m_Mesh->RecalculateNormals();
    m_Mesh->AcquireVertexBuffer(kChannelMaskVertex, missing);
    EXPECT_EQ(1, VertexWrites(recorder));
}
