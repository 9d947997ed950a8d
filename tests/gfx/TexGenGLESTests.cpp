// Texture-coordinate generation on the ES 1.1 device: emulated with texture matrices loaded right
// before each draw while the buffers feed positions or normals as coordinates.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"

#include <GLES/gl.h>

namespace
{
using TexGenGLESTest = GLESDeviceTest;

// Asks GL itself for the matrix, so the tests check what was really loaded and not what the device
// believes it loaded. The unit stays active in GL afterwards.
Matrix4x4f TextureMatrix(int unit)
{
    GetGLES().ActiveTexture(GL_TEXTURE0 + unit);
    Matrix4x4f matrix;
    GetGLES().GetFloatv(GL_TEXTURE_MATRIX, matrix.GetPtr());
    return matrix;
}

TEST_F(TexGenGLESTest, SphereMapLoadsScaleAndHalfOffsetAndCubeModesLoadIdentity)
{
    GfxDeviceGLES& device = Device();
    device.SetTexture(0, device.NewTextureID(), kTexDim2D);
    device.SetTextureTransform(0, kTexDim2D, kTexGenSphereMap, true, nullptr);
    EXPECT_TRUE(device.UnitUsesNormalTexGen(0));
    device.PrepareDraw();
    Matrix4x4f m = TextureMatrix(0);
    // The matrix is column-major: 0 and 5 scale, 12 and 13 offset. A normal's x of -1 becomes 0.5
    // * -1 + 0.5 = 0, and 1 becomes 1, so normals land in the 0..1 texture range; the zero at 10
    // drops z.
    EXPECT_FLOAT_EQ(0.5f, m[0]);
    EXPECT_FLOAT_EQ(0.5f, m[5]);
    EXPECT_FLOAT_EQ(0.0f, m[10]);
    EXPECT_FLOAT_EQ(0.5f, m[12]);
    EXPECT_FLOAT_EQ(0.5f, m[13]);
    EXPECT_FLOAT_EQ(0.0f, m[14]);
    // A scaled view: the scale is taken out of the normals.
    Matrix4x4f view;
    view.SetIdentity();
    // Were this scale left in, m[0] would read 0.5 * 2 = 1.
    view[0] = view[5] = view[10] = 2.0f;
    device.SetViewMatrix(view);
    device.PrepareDraw();
    m = TextureMatrix(0);
    EXPECT_FLOAT_EQ(0.5f, m[0]);
    EXPECT_FLOAT_EQ(0.5f, m[12]);

    device.SetTextureTransform(0, kTexDim2D, kTexGenCubeReflect, true, nullptr);
    // Capture starts after the mode is set, so the message has to come from PrepareDraw.
    ConsoleCapture console;
    device.PrepareDraw();
    EXPECT_TRUE(AnyContains(console.Take(), "TexGen cube modes are not supported by OpenGLES!"));
    m = TextureMatrix(0);
    Matrix4x4f identity;
    // Unit 0 still held the sphere map matrix, so a match in all 16 elements shows it was
    // replaced.
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(identity[i], m[i]) << i;
}

TEST_F(TexGenGLESTest, AnIdentityMatrixAlreadyLoadedIsNotLoadedAgain)
{
    GfxDeviceGLES& device = Device();
    device.SetTexture(1, device.NewTextureID(), kTexDim2D);
    device.SetTextureTransform(1, kTexDim2D, kTexGenNone, true, nullptr);
    // The first call loads whatever is pending; the recorder starts after it and sees the second
    // call alone.
    device.PrepareDraw();
    GLCallRecorder recorder;
    device.PrepareDraw();
    EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
}

TEST_F(TexGenGLESTest, MeshesUnderSphereMapFeedTheirNormalsAsThatUnitsCoordinates)
{
    GfxDeviceGLES& device = Device();
    float positions[3][3] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    float normals[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    uint16_t indices[3] = {0, 1, 2};
    VertexBufferData data;
    data.m_Channels[kChannelVertex] = positions;
    data.m_Channels[kChannelNormal] = normals;
    data.m_VertexCount = 3;
    data.m_IndexData = indices;
    data.m_IndexElementSize = 2;
    data.m_IndexCount = 3;
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(data);
    vbo->UpdateIndexData(data);
    device.SetTexture(1, device.NewTextureID(), kTexDim2D);
    device.SetTextureTransform(1, kTexDim2D, kTexGenSphereMap, true, nullptr);
    ChannelAssigns channels;
    // No texture coordinates are bound, so what unit 1 receives comes from the generation mode.
    channels.Bind(kChannelVertex, kBindVertex);
    channels.Bind(kChannelNormal, kBindNormal);
    GLCallRecorder recorder;
    vbo->DrawVBO(channels, 0, 3, 0, 1, 0, 3, 0);
    // Also passes when no vertex array object call is made.
    for (const RecordedGLCall& call : recorder.CallsTo("BindVertexArrayOES"))
        EXPECT_EQ(0, call.m_Args[0]);
    // Unit 1's coordinates: three floats at the normals' offset (12) with the vertex stride (24).
    bool fed = false;
    // Looks only at calls between a switch to unit 1 and the next switch, since TexCoordPointer
    // acts on the active client unit. A later pointer overwrites the result of an earlier one, as
    // it would in GL.
    const std::vector<RecordedGLCall>& calls = recorder.Calls();
    for (size_t i = 0; i + 1 < calls.size(); ++i)
        if (std::string(calls[i].m_Name) == "ClientActiveTexture" && calls[i].m_Args[0] == GL_TEXTURE1)
            for (size_t j = i + 1; j < calls.size() && std::string(calls[j].m_Name) != "ClientActiveTexture"; ++j)
                if (std::string(calls[j].m_Name) == "TexCoordPointer")
                    fed = calls[j].m_Args == std::vector<double>({3, GL_FLOAT, 24, 12});
    EXPECT_TRUE(fed) << recorder.Describe();
    EXPECT_EQ(1, recorder.Count("DrawElements"));
    device.DeleteVBO(vbo);
}
} // namespace
