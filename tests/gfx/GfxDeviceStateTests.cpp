// The ES 2.0 device's render state on a real context: state objects shared by description, GL
// calls filtered by the caches (counted through the recording layer), texture bind statistics,
// the capabilities Mesa reports, and the small free functions of the interface.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <cmath>
#include <set>
#include <thread>

namespace
{
using GfxDeviceStateTest = GfxDeviceTest;

TEST_F(GfxDeviceStateTest, EqualDescriptionsShareOneStateAndEveryByteCounts)
{
    // States are compared by pointer throughout: an equal description must return the same object,
    // which is what lets a repeated set be recognised as the current state.
    GfxDevice& device = Device();
    BlendDescription blend;
    blend.m_SrcBlend = kBlendSrcAlpha;
    blend.m_DstBlend = kBlendOneMinusSrcAlpha;
    BlendDescription same = blend;
    EXPECT_EQ(device.CreateBlendState(blend), device.CreateBlendState(same));
    BlendDescription flagged = blend;
    // The blend factors are unchanged, but a difference in this one field is enough to need an
    // object of its own. Sharing would give one caller the other's setting.
    flagged.m_AlphaToMask = 1;
    EXPECT_NE(device.CreateBlendState(blend), device.CreateBlendState(flagged));

    DepthDescription depth;
    EXPECT_EQ(device.CreateDepthState(depth), device.CreateDepthState(DepthDescription()));
    depth.m_DepthWrite = 0;
    EXPECT_NE(device.CreateDepthState(depth), device.CreateDepthState(DepthDescription()));
    StencilDescription stencil;
    EXPECT_EQ(device.CreateStencilState(stencil), device.CreateStencilState(StencilDescription()));
    RasterDescription raster;
    raster.m_DepthBias = 1.0f;
    EXPECT_EQ(device.CreateRasterState(raster), device.CreateRasterState(raster));
    EXPECT_NE(device.CreateRasterState(raster), device.CreateRasterState(RasterDescription()));
}

TEST_F(GfxDeviceStateTest, TheSameBlendStateAgainSendsNothingAndANewReferenceOnlyMovesTheAlphaTest)
{
    GfxDevice& device = Device();
    BlendDescription description;
    description.m_SrcBlend = kBlendSrcAlpha;
    description.m_DstBlend = kBlendOneMinusSrcAlpha;
    description.m_AlphaTest = kFuncGreater;
    const BlendState* state = device.CreateBlendState(description);
    GLCallRecorder recorder;
    device.SetBlendState(state, 0.5f);
    EXPECT_EQ(1, recorder.Count("BlendFuncSeparate"));
    // The single Enable is for GL_BLEND. ES 2.0 has no alpha test in GL, so the device keeps the
    // function and reference itself, and they are read back through its getters.
    EXPECT_EQ(1, recorder.Count("Enable"));
    EXPECT_EQ(1, recorder.Count("ColorMask"));
    EXPECT_EQ(kFuncGreater, Device().GetAlphaTestFunction());
    recorder.Reset();
    device.SetBlendState(state, 0.5f);
    EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
    // Greater with a reference at or below 0.01 tests nothing.
    device.SetBlendState(state, 0.005f);
    EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
    // The state object still says Greater, but the effective function becomes disabled at 0.005.
    // The reference is stored as given, and 0.02 below brings Greater back from the same object.
    EXPECT_EQ(kFuncDisabled, Device().GetAlphaTestFunction());
    EXPECT_FLOAT_EQ(0.005f, Device().GetAlphaTestReference());
    device.SetBlendState(state, 0.02f);
    EXPECT_EQ(kFuncGreater, Device().GetAlphaTestFunction());

    // Opaque blending switches blending off, once.
    recorder.Reset();
    const BlendState* opaque = device.CreateBlendState(BlendDescription());
    // The default description is opaque. Factors have no effect while blending is off, so none are
    // sent with the Disable.
    device.SetBlendState(opaque, 0.0f);
    EXPECT_EQ(1, recorder.Count("Disable"));
    EXPECT_EQ(0, recorder.Count("BlendFuncSeparate"));
}

TEST_F(GfxDeviceStateTest, DepthNeverKeepsTheTestOnAndOnlyDisabledSwitchesItOff)
{
    GfxDevice& device = Device();
    GLCallRecorder recorder;
    DepthDescription never;
    // Never and Disabled are easily confused. Never needs the depth test enabled with GL_NEVER so
    // that fragments are rejected; switching the test off would let them pass.
    never.m_DepthFunc = kFuncNever;
    device.SetDepthState(device.CreateDepthState(never));
    ASSERT_EQ(1, recorder.Count("DepthFunc"));
    EXPECT_EQ(GL_NEVER, recorder.CallsTo("DepthFunc")[0].m_Args[0]);
    EXPECT_TRUE(GetGLES().IsEnabled(GL_DEPTH_TEST));

    DepthDescription off;
    off.m_DepthFunc = kFuncDisabled;
    device.SetDepthState(device.CreateDepthState(off));
    EXPECT_FALSE(GetGLES().IsEnabled(GL_DEPTH_TEST));
    recorder.Reset();
    // The description is looked up again, but an equal one yields the object already set, so the
    // call is filtered.
    device.SetDepthState(device.CreateDepthState(off));
    EXPECT_EQ(0, recorder.Total());
}

TEST_F(GfxDeviceStateTest, NeverDrawsNothingWhereDisabledDrawsEverything)
{
    GfxDevice& device = Device();
    GpuProgram* program = CreateGpuProgram(SolidColorProgramText("vec4(1.0, 0.0, 0.0, 1.0)"), nullptr);
    ASSERT_TRUE(program);
    const float black[4] = {0, 0, 0, 1};
    for (int function : {kFuncNever, kFuncDisabled})
    {
        // Both buffers are cleared in each pass so the second function does not inherit pixels
        // from the first. The clear comes before SetDepthState because clearing makes the device
        // forget the current depth state.
        device.Clear(kClearColor | kClearDepth, black, 1.0f, 0);
        DepthDescription depth;
        depth.m_DepthFunc = function;
        device.SetDepthState(device.CreateDepthState(depth));
        device.SetGpuPrograms(program, nullptr);
        DrawQuad(-1, -1, 1, 1);
        unsigned char pixel[4];
        ReadPixel(160, 240, pixel);
        // The quad covers the whole viewport, so the pixel shows the depth function alone: red
        // stays 0 when fragments are rejected and becomes 255 when they pass.
        EXPECT_EQ(function == kFuncNever ? 0 : 255, pixel[0]) << "function " << function;
    }
    // The program is unset before its reference is released, so the device does not go on holding
    // a program that may be gone.
    device.SetGpuPrograms(nullptr, nullptr);
    ReleaseGpuProgramReference(program);
}

TEST_F(GfxDeviceStateTest, SetTextureTwiceBindsOnceAndCountsOneSkippedBind)
{
    GfxDevice& device = Device();
    const unsigned texture = device.NewTextureID();
    GetGLES().BindTexture(GL_TEXTURE_2D, texture); // makes the name a texture
    // The direct bind above went past the device and the recorder, and the counters are cleared
    // here, so the numbers below come from the SetTexture and DisableTextureUnit calls.
    device.GetFrameStats().ResetCounters();
    GLCallRecorder recorder;
    device.SetTexture(1, texture, kTexDim2D);
    device.SetTexture(1, texture, kTexDim2D);
    EXPECT_EQ(1, recorder.Count("BindTexture"));
    EXPECT_EQ(1, recorder.Count("ActiveTexture"));
    EXPECT_EQ(1, device.GetFrameStats().GetChanges().m_TextureBinds);
    EXPECT_EQ(1, device.GetFrameStats().GetSkipped().m_TextureBinds);
    // The first call empties the unit and counts as a change, the second as skipped, taking both
    // counters from 1 to 2. The BindTexture count stays at 1: disabling a unit updates the
    // device's record without a GL bind.
    device.DisableTextureUnit(1);
    device.DisableTextureUnit(1);
    EXPECT_EQ(2, device.GetFrameStats().GetChanges().m_TextureBinds);
    EXPECT_EQ(2, device.GetFrameStats().GetSkipped().m_TextureBinds);
    EXPECT_EQ(1, recorder.Count("BindTexture"));
}

TEST_F(GfxDeviceStateTest, InvalidateStateSendsClockwiseFrontFaceAndForgetsTheCaches)
{
    GfxDevice& device = Device();
    const RasterState* cullBack = device.CreateRasterState(RasterDescription());
    device.SetRasterState(cullBack);
    GLCallRecorder recorder;
    device.SetRasterState(cullBack);
    EXPECT_EQ(0, recorder.Total());
    device.InvalidateState();
    // Invalidation does more than empty the cache: it sends the clockwise face at once, so the
    // device's idea of the face and GL's agree again.
    ASSERT_EQ(1, recorder.Count("FrontFace"));
    EXPECT_EQ(GL_CW, recorder.CallsTo("FrontFace")[0].m_Args[0]);
    recorder.Reset();
    device.SetRasterState(cullBack);
    EXPECT_EQ(1, recorder.Count("CullFace"));

    // The two flip flags turn the front face only when they disagree.
    recorder.Reset();
    // The first call leaves the flags at true and false, which disagree, so the face turns
    // counter-clockwise. The second makes both true, the flips cancel, and the face goes back to
    // clockwise.
    device.SetFrontFaceFlip(true);
    device.SetNormalizeAndFlip(0, true);
    const std::vector<RecordedGLCall> faces = recorder.CallsTo("FrontFace");
    ASSERT_EQ(2u, faces.size());
    EXPECT_EQ(GL_CCW, faces[0].m_Args[0]);
    EXPECT_EQ(GL_CW, faces[1].m_Args[0]);
}

TEST_F(GfxDeviceStateTest, ClearForcesTheColourMaskAndDepthWritesAndForgetsTheirStates)
{
    GfxDevice& device = Device();
    BlendDescription noColor;
    // glClear obeys the colour and depth write masks. With both closed as here, it would change
    // nothing unless the device opened them first.
    noColor.m_RenderTargetWriteMask = 0;
    const BlendState* blend = device.CreateBlendState(noColor);
    device.SetBlendState(blend, 0.0f);
    DepthDescription noWrite;
    noWrite.m_DepthWrite = 0;
    const DepthState* depth = device.CreateDepthState(noWrite);
    device.SetDepthState(depth);
    GLCallRecorder recorder;
    const float red[4] = {1, 0, 0, 1};
    device.Clear(kClearColor | kClearDepth, red, 1.0f, 0);
    // One call each: both masks were closed by the states above and are opened once for the clear.
    EXPECT_EQ(1, recorder.Count("ColorMask"));
    EXPECT_EQ(1, recorder.Count("DepthMask"));
    ASSERT_EQ(1, recorder.Count("Clear"));
    EXPECT_EQ(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, recorder.CallsTo("Clear")[0].m_Args[0]);
    unsigned char pixel[4];
    ReadPixel(10, 10, pixel);
    EXPECT_EQ(255, pixel[0]);
    // The states were forgotten: setting them again reaches GL.
    recorder.Reset();
    // Clearing left the masks open in GL. If the device still took these states as current,
    // setting them would be filtered and later draws would write colour and depth that the states
    // forbid.
    device.SetBlendState(blend, 0.0f);
    device.SetDepthState(depth);
    EXPECT_EQ(1, recorder.Count("ColorMask"));
    EXPECT_EQ(1, recorder.Count("DepthMask"));
}

TEST_F(GfxDeviceStateTest, TheHeadlessBackBufferIsTheShellsRGB565FramebufferObject)
{
    EXPECT_EQ(kRTFormatRGB565, Device().GetDefaultRenderTextureFormat());
    GLint bound = 0;
    GetGLES().GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The back buffer has a framebuffer name other than 0 here, so code that binds 0 to return to
    // it would draw somewhere else.
    EXPECT_NE(0, bound);
}

TEST_F(GfxDeviceStateTest, CapabilitiesCarryTheDriversStringsAndMesasLimits)
{
    const DeviceCapabilities& caps = GetDeviceCaps();
    // The strings are compared with what GL returns now, so the test holds for other driver
    // versions, unlike the limits below, which are Mesa's own numbers.
    EXPECT_EQ(reinterpret_cast<const char*>(GetGLES().GetString(GL_RENDERER)), caps.m_RendererString);
    EXPECT_EQ(reinterpret_cast<const char*>(GetGLES().GetString(GL_VERSION)), caps.m_DriverVersionString);
    EXPECT_FALSE(caps.m_VendorString.empty());
    EXPECT_EQ(16, caps.m_MaxAnisoLevel);
    EXPECT_EQ(8, caps.m_MaxTexUnits);
    EXPECT_EQ(8, caps.m_MaxTexImageUnits);
    EXPECT_EQ(16384, caps.m_MaxTextureSize);
    EXPECT_EQ(16384, caps.m_MaxRenderTextureSize);
    EXPECT_EQ(16, caps.m_MaxVertexAttributes);
    EXPECT_TRUE(caps.m_HasCompressedDXT1 && caps.m_HasCompressedDXT3 && caps.m_HasCompressedDXT5);
    EXPECT_TRUE(caps.m_HasDepthTexture);
    EXPECT_TRUE(caps.m_HasPackedDepthStencil);
    EXPECT_TRUE(caps.m_HasDepth24);
    EXPECT_TRUE(caps.m_HasMapBuffer);
    // Vertex array objects work here but are refused on the ES 1.1 context, and the mip level bias
    // is the other way round. Capabilities belong to a context, not to the driver as a whole.
    EXPECT_TRUE(caps.m_HasVertexArrayObject);
    EXPECT_FALSE(caps.m_HasCompressedPVRTC);
    EXPECT_FALSE(caps.m_HasMultiSampleRenderBuffers);
    EXPECT_FALSE(caps.m_HasMipLevelBias);
    EXPECT_EQ(kRendererOpenGLES20, Device().GetRenderer());
    EXPECT_TRUE(Device().UsesOpenGLTextureCoords());
    EXPECT_FALSE(Device().UsesHalfTexelOffset());
}

TEST_F(GfxDeviceStateTest, RenderTextureSizesAreLimitedByTheCapabilities)
{
    // The size check reads the capabilities when it is called, so lowering the limit here takes
    // effect at once and makes the result independent of the driver's 16384. A width of 2048 is
    // too large although the height fits, while exactly 1024 is accepted: the limit is inclusive.
    GetDeviceCaps().m_MaxRenderTextureSize = 1024;
    EXPECT_FALSE(Device().IsRenderTextureSizeSupported(2048, 512, kRTFormatARGB32, kDepthFormat16));
    EXPECT_TRUE(Device().IsRenderTextureSizeSupported(1024, 512, kRTFormatARGB32, kDepthFormat16));
}

TEST_F(GfxDeviceStateTest, NewTextureIDNeverRepeatsAcrossThreads)
{
    GfxDevice& device = Device();
    const int kPerThread = 2000;
    // Each thread fills its own vector, sized in advance, so NewTextureID is the one thing they
    // share.
    std::vector<unsigned> first(kPerThread), second(kPerThread);
    // No GL context is made current on this thread, so NewTextureID must be able to hand out names
    // without one.
    std::thread other(
        [&]
        {
            for (unsigned& id : second)
                id = device.NewTextureID();
        });
    for (unsigned& id : first)
        id = device.NewTextureID();
    // The join has to come before the second vector is read, since the thread may still be writing
    // to it.
    other.join();
    std::set<unsigned> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // The set drops duplicates, so 4000 entries from two times 2000 calls means that no name was
    // handed out twice. Zero is excluded as well, because GL uses it for no texture.
    EXPECT_EQ(static_cast<size_t>(2 * kPerThread), all.size());
    EXPECT_EQ(0u, all.count(0u));
}

TEST_F(GfxDeviceStateTest, LightsAreWrittenInEyeSpaceAndDisabledLightsGoDark)
{
    GfxDeviceGLES20& device = Device();
    const BuiltinShaderParams& params = device.GetBuiltinParams();
    Matrix4x4f view;
    // The view moves everything by -5 along z, so the world position (1, 0, 0, 1) is expected as
    // (1, 0, -5, 1) in eye space.
    view.SetTranslate(Vector3f(0, 0, -5));
    device.SetViewMatrix(view);
    VertexLightParams spot = {};
    spot.m_Position[0] = 1, spot.m_Position[3] = 1;
    spot.m_SpotDirection[2] = -1;
    spot.m_Color = ColorRGBAf(1, 0.5f, 0.25f, 1);
    spot.m_QuadAtten = 0.3f;
    spot.m_SpotAngle = 60.0f;
    spot.m_Type = kLightSpot;
    device.SetLight(0, spot);
    const float* position = params.GetVector(kShaderVecLight0Position);
    EXPECT_FLOAT_EQ(1.0f, position[0]);
    EXPECT_FLOAT_EQ(-5.0f, position[2]);
    EXPECT_FLOAT_EQ(1.0f, position[3]);
    const float* atten = params.GetVector(kShaderVecLight0Atten);
    // For a 60 degree cone, x is the cosine of the half angle, cos 30 = 0.866. The second value is
    // 1 / (cos 15 - cos 30), about 10.01, which scales the falloff between quarter and half angle
    // to the range 0 to 1. The third carries the quadratic attenuation unchanged.
    EXPECT_NEAR(std::cos(30.0 * M_PI / 180.0), atten[0], 1e-6);
    EXPECT_NEAR(1.0 / (std::cos(15.0 * M_PI / 180.0) - std::cos(30.0 * M_PI / 180.0)), atten[1], 1e-3);
    EXPECT_FLOAT_EQ(0.3f, atten[2]);
    const float* direction = params.GetVector(kShaderVecLight0SpotDirection);
    // The direction is stored negated, pointing back towards the light: -1 along z becomes 1. The
    // view's translation does not affect it.
    EXPECT_FLOAT_EQ(1.0f, direction[2]);

    VertexLightParams ignored = spot;
    // Vectors of one kind lie side by side, one for each light, so writing index 4 would land
    // outside the four position slots and overwrite another parameter.
    device.SetLight(4, ignored); // ES 2.0 draws four vertex lights
    // The argument is the first light to switch off: lights 2 and 3 go dark, while light 0 keeps
    // its colour, as the last check confirms.
    device.DisableLights(2);
    for (int light = 2; light < 4; ++light)
    {
        const float* p = params.GetVector(kShaderVecLight0Position + light);
        const float* d = params.GetVector(kShaderVecLight0Diffuse + light);
        EXPECT_EQ(0.0f, p[0]);
        // A dark light keeps a unit z in its position instead of a zero vector, and its diffuse
        // colour is zero so that it adds nothing.
        EXPECT_EQ(1.0f, p[2]);
        EXPECT_EQ(0.0f, d[0] + d[1] + d[2] + d[3]);
    }
    EXPECT_FLOAT_EQ(0.5f, params.GetVector(kShaderVecLight0Diffuse)[1]);
}

TEST(GfxDeviceFunctions, DepthBitsToDepthFormat)
{
    // Zero and negative bit counts both give format 0. 24 and 32 bits share format 2, so the bit
    // count cannot be recovered from the format.
    const struct
    {
        int bits, format;
    } cases[] = {{-1, 0}, {0, 0}, {16, 1}, {24, 2}, {32, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.format, DepthBitsToDepthFormat(c.bits)) << c.bits;
}

TEST(GfxDeviceFunctions, BuiltinTablesAnswerNamesAndIndices)
{
    // The indices are pinned as plain numbers, so inserting or reordering entries in the builtin
    // tables makes this test fail even when names still resolve.
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam("glstate_light0_diffuse", index));
    EXPECT_EQ(0, index);
    EXPECT_TRUE(FindBuiltinVectorParam("_Time", index));
    EXPECT_EQ(42, index);
    EXPECT_TRUE(FindBuiltinVectorParam("_glesFFColor", index));
    EXPECT_EQ(74, index);
    // A struct member is found under its full dotted name, as one entry of the table.
    EXPECT_TRUE(FindBuiltinVectorParam("_glesFog.scale", index));
    EXPECT_EQ(93, index);
    // Lookup is case-sensitive: _Time exists, _time does not.
    EXPECT_FALSE(FindBuiltinVectorParam("_time", index));
    EXPECT_TRUE(FindBuiltinMatrixParam("orvik_World2Shadow2", index));
    EXPECT_EQ(4, index);
    EXPECT_TRUE(FindBuiltinMatrixParam("_LightMatrix0", index));
    EXPECT_EQ(11, index);
    EXPECT_TRUE(FindBuiltinTextureParam("_HaloFalloff", index));
    EXPECT_EQ(12, index);
    EXPECT_STREQ("_glesNormalMatrix", GetBuiltinGLSLMatrixName(15));
    // Index 93 was found above, while 94 has no entry and must answer null instead of reading past
    // the table.
    EXPECT_EQ(nullptr, GetBuiltinVectorParamName(94));

    BuiltinShaderParams params;
    for (int light = 0; light < 4; ++light)
    {
        const float* p = params.GetVector(kShaderVecLight0Position + light);
        // Fresh parameters start with x = 1 in each light position, unlike lights switched off by
        // DisableLights, which hold z = 1.
        EXPECT_EQ(1.0f, p[0]);
        EXPECT_EQ(0.0f, p[1] + p[2] + p[3]);
    }
}
} // namespace
