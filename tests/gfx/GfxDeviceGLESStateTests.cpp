// The ES 1.1 device's render state on a real ES 1.1 context: the creation line and probe, state
// objects filtered by the cache (counted through the recording layer), the refused blend factors
// and the ES 1.1 specifics of front face, colour material and programs.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"

#include <GLES/gl.h>

namespace
{
using GfxDeviceGLESStateTest = GLESDeviceTest;

TEST_F(GfxDeviceGLESStateTest, CreationLeavesNoGLErrorAndProbesMesasES11)
{
    // glGetError returns the recorded error and clears it, so it is read before anything else in
    // the body; an error found here was raised before the test began.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), GetGLES().GetError());
    const DeviceCapabilities& caps = GetDeviceCaps();
    // Coordinate sets and texture units are separate limits, two against eight on this driver, so
    // neither may stand in for the other as a loop bound. The exact numbers belong to Mesa, and a
    // different driver can fail these lines with the device unchanged.
    EXPECT_EQ(2, caps.m_MaxTexCoords);
    EXPECT_EQ(8, caps.m_MaxTexUnits);
    EXPECT_EQ(16, caps.m_MaxAnisoLevel);
    EXPECT_TRUE(caps.m_HasMipLevelBias);
    EXPECT_TRUE(caps.m_HasMipMaxLevel);
    // Compressed formats are probed one by one: DXT1 is present while DXT5 is not, so support for
    // one says nothing about the other.
    EXPECT_TRUE(caps.m_HasCompressedDXT1);
    EXPECT_FALSE(caps.m_HasCompressedDXT5);
    EXPECT_TRUE(caps.m_HasCompressedETC1);
    EXPECT_FALSE(caps.m_HasCompressedPVRTC);
    // Listed, but its entry points fail on Mesa's ES 1.1: the probe does not believe it.
    EXPECT_FALSE(caps.m_HasVertexArrayObject);
    EXPECT_FALSE(caps.m_SupportsRenderTextureFormat[kRTFormatDepth]);
    EXPECT_TRUE(caps.m_SupportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_TRUE(caps.m_SupportsRenderTextureFormat[kRTFormatARGB4444]);
    EXPECT_TRUE(caps.m_SupportsRenderTextureFormat[kRTFormatARGB1555]);
    EXPECT_FALSE(Device().IsProgrammablePipeline());
}

TEST_F(GfxDeviceGLESStateTest, AlphaTestFollowsTheReferenceAndOnlyTheReferenceMovesOnlyTheAlphaTest)
{
    GfxDeviceGLES& device = Device();
    BlendDescription description;
    // The other fields keep their defaults, which leave blending off, so the alpha test is what
    // changes between the calls below.
    description.m_AlphaTest = kFuncGreater;
    const BlendState* state = device.CreateBlendState(description);
    GLCallRecorder recorder;
    device.SetBlendState(state, 0.005f);
    EXPECT_EQ(0, recorder.Count("AlphaFunc"));
    // Any number of Disable calls above zero passes, since the first state set may switch off
    // other features too. The loop then looks for the one that names GL_ALPHA_TEST.
    ASSERT_EQ(1, recorder.CallsTo("Disable").size() > 0 ? 1 : 0);
    bool alphaOff = false;
    for (const RecordedGLCall& call : recorder.CallsTo("Disable"))
        alphaOff = alphaOff || call.m_Args[0] == GL_ALPHA_TEST;
    EXPECT_TRUE(alphaOff) << recorder.Describe();
    recorder.Reset();
    // The state object is the same; the reference alone moves from 0.005 to 0.02. That crosses the
    // point below which Greater counts as no test, so the function and reference must now be sent.
    device.SetBlendState(state, 0.02f);
    ASSERT_EQ(1, recorder.Count("AlphaFunc")) << recorder.Describe();
    EXPECT_EQ(GL_GREATER, recorder.CallsTo("AlphaFunc")[0].m_Args[0]);
    EXPECT_FLOAT_EQ(0.02f, static_cast<float>(recorder.CallsTo("AlphaFunc")[0].m_Args[1]));
    // Only the reference changed: nothing but the alpha test reaches GL.
    recorder.Reset();
    // From 0.02 to 0.5 the test stays on. A repeated Enable of GL_ALPHA_TEST is tolerated but not
    // required, while a blend or colour mask call here would mean the cache compares too coarsely.
    device.SetBlendState(state, 0.5f);
    for (const RecordedGLCall& call : recorder.Calls())
        EXPECT_TRUE(std::string(call.m_Name) == "AlphaFunc" ||
                    (std::string(call.m_Name) == "Enable" && call.m_Args[0] == GL_ALPHA_TEST))
            << recorder.Describe();
    EXPECT_EQ(1, recorder.Count("AlphaFunc"));
    recorder.Reset();
    // Same object and same reference: the cache has to filter the whole call, so not one GL call
    // is recorded.
    device.SetBlendState(state, 0.5f);
    EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
}

TEST_F(GfxDeviceGLESStateTest, BlendFactorsTable)
{
    // One and Zero give source * 1 + destination * 0, which is plain overwriting, so blending is
    // expected off without a message. ES 1.1 does not accept the source colour as source factor or
    // the destination colour as destination factor; for those rows and the constant colour the
    // device must log its line and leave blending off.
    const struct
    {
        int src, dst;
        bool blending;
        const char* message; // null: nothing logged
    } kCases[] = {
        {kBlendOne, kBlendOne, true, nullptr},
        {kBlendOne, kBlendZero, false, nullptr},
        {kBlendSrcAlpha, kBlendOneMinusSrcAlpha, true, nullptr},
        {kBlendSrcColor, kBlendOne, false, "Blend mode not supported by OpenGLES! Check source factor"},
        {kBlendOne, kBlendDstColor, false, "Blend mode not supported by OpenGLES! Check destination factor"},
        {kBlendConstantColor, kBlendOne, false, "Blend mode with constant color/alpha are not supported by OpenGLES!"},
    };
    for (const auto& c : kCases)
    {
        GfxDeviceGLES& device = Device();
        // Each row starts with an empty cache, otherwise the state left by the row before could
        // filter a call that is counted below. The recorder is created later, so calls made by the
        // invalidation are not counted.
        device.InvalidateState();
        BlendDescription description;
        description.m_SrcBlend = c.src;
        description.m_DstBlend = c.dst;
        // glBlendFunc takes one pair of factors for colour and alpha together, so each row gives
        // both the same pair.
        description.m_SrcBlendAlpha = c.src;
        description.m_DstBlendAlpha = c.dst;
        // The state is created before the console capture, so the expected message has to come
        // from SetBlendState, not from creating the state.
        const BlendState* state = device.CreateBlendState(description);
        ConsoleCapture console;
        GLCallRecorder recorder;
        device.SetBlendState(state, 0.0f);
        const std::vector<std::string> logged = console.Take();
        if (c.message)
            EXPECT_TRUE(AnyContains(logged, c.message)) << c.src << " " << c.dst;
        else
            EXPECT_TRUE(logged.empty()) << c.src << " " << c.dst << ": " << (logged.empty() ? "" : logged[0]);
        EXPECT_EQ(c.blending, GetGLES().IsEnabled(GL_BLEND) == GL_TRUE) << c.src << " " << c.dst;
        if (c.blending)
        {
            ASSERT_EQ(1, recorder.Count("BlendFunc")) << recorder.Describe();
            // An equal description gives the state with its translated GL source factor, which
            // must be the first argument sent. The destination argument is checked by the additive
            // case after the loop.
            EXPECT_EQ(device.CreateBlendState(description)->m_GLSrc, recorder.CallsTo("BlendFunc")[0].m_Args[0]);
        }
        else
            EXPECT_EQ(0, recorder.Count("BlendFunc"));
    }
    // Additive is glBlendFunc(GL_ONE, GL_ONE).
    BlendDescription additive;
    additive.m_SrcBlend = additive.m_DstBlend = additive.m_SrcBlendAlpha = additive.m_DstBlendAlpha = kBlendOne;
    Device().InvalidateState();
    GLCallRecorder recorder;
    Device().SetBlendState(Device().CreateBlendState(additive), 0.0f);
    ASSERT_EQ(1, recorder.Count("BlendFunc"));
    EXPECT_EQ(std::vector<double>({GL_ONE, GL_ONE}), recorder.CallsTo("BlendFunc")[0].m_Args);
}

TEST_F(GfxDeviceGLESStateTest, InvalidateStateForgetsTheCurrentStateObjects)
{
    // Outside code changed GL behind the device; after InvalidateState the same objects must reach
    // GL again.
    GfxDeviceGLES& device = Device();
    // Additive blending is used because the default description leaves GL_BLEND off, and then the
    // last checks could not tell a resent state from a lost one.
    BlendDescription additive;
    additive.m_SrcBlend = additive.m_DstBlend = additive.m_SrcBlendAlpha = additive.m_DstBlendAlpha = kBlendOne;
    const BlendState* blend = device.CreateBlendState(additive);
    DepthDescription depthDescription;
    const DepthState* depth = device.CreateDepthState(depthDescription);
    RasterDescription rasterDescription;
    const RasterState* raster = device.CreateRasterState(rasterDescription);
    device.SetBlendState(blend, 0.0f);
    device.SetDepthState(depth);
    device.SetRasterState(raster);
    GLESEntryPoints& gl = GetGLES();
    // These calls go round the device, so its cache still holds the three states as current.
    // Without the InvalidateState below, setting the same objects would be filtered and the
    // features would stay off.
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    device.InvalidateState();
    device.SetBlendState(blend, 0.0f);
    device.SetDepthState(depth);
    device.SetRasterState(raster);
    EXPECT_EQ(GL_TRUE, gl.IsEnabled(GL_BLEND));
    EXPECT_EQ(GL_TRUE, gl.IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GL_TRUE, gl.IsEnabled(GL_CULL_FACE));
}

TEST_F(GfxDeviceGLESStateTest, FrontFaceIsClockwiseAfterInvalidateState)
{
    GfxDeviceGLES& device = Device();
    // The face is first turned to counter-clockwise and read back from GL, so the clockwise value
    // after the invalidation cannot be a leftover.
    device.SetFrontFaceFlip(true);
    GLint face = 0;
    GetGLES().GetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(GL_CCW, face);
    device.InvalidateState();
    GetGLES().GetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(GL_CW, face);
}

TEST_F(GfxDeviceGLESStateTest, RefusedFeaturesLogTheirLines)
{
    GfxDeviceGLES& device = Device();
    ConsoleCapture console;
    // Mode 1 is refused with a message, yet colour material still ends up enabled in GL. Mode 2
    // below passes silently, which also relies on Take having emptied the capture.
    device.SetFixedFunctionLighting(true, false, 1);
    EXPECT_TRUE(AnyContains(console.Take(),
                            "Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!"));
    EXPECT_EQ(GL_TRUE, GetGLES().IsEnabled(GL_COLOR_MATERIAL));
    device.SetFixedFunctionLighting(true, false, 2);
    EXPECT_TRUE(console.Take().empty());
    // The address is just a non-null value with no GpuProgram behind it, so the device must refuse
    // it without reading through the pointer. Two null programs are the normal way to clear them
    // and log nothing.
    device.SetGpuPrograms(reinterpret_cast<GpuProgram*>(&device), nullptr);
    EXPECT_TRUE(AnyContains(console.Take(), "Shaders are not supported by OpenGLES!"));
    EXPECT_FALSE(device.IsGpuProgramActive());
    device.SetGpuPrograms(nullptr, nullptr);
    EXPECT_TRUE(console.Take().empty());
}

TEST_F(GfxDeviceGLESStateTest, DeletingATextureBoundOnTwoUnitsForgetsBoth)
{
    GfxDeviceGLES& device = Device();
    const unsigned a = device.NewTextureID(), b = device.NewTextureID();
    device.SetTexture(0, a, kTexDim2D);
    device.SetTexture(2, a, kTexDim2D);
    device.DeleteTexture(a);
    // Recording starts after the deletion, so the two binds counted are those of the second
    // texture, one for unit 0 and one for unit 2.
    GLCallRecorder recorder;
    device.SetTexture(0, b, kTexDim2D);
    device.SetTexture(2, b, kTexDim2D);
    EXPECT_EQ(2, recorder.Count("BindTexture")) << recorder.Describe();
}
TEST_F(GfxDeviceGLESStateTest, ADirectionalLightLightsFacingNormalsAndDisabledLightsGoDark)
{
    // Lights are set with an identity model-view, as the render loops do.
    GfxDeviceGLES& device = Device();
    device.SetFixedFunctionLighting(true, false, 0);
    // Red in the second colour is the sole non-black part of the material, and the ambient light
    // is black too, so red in the pixel has to come from the light.
    device.SetMaterial(ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1),
                       0.0f);
    const float noAmbient[4] = {0, 0, 0, 1};
    device.SetAmbient(noAmbient);
    VertexLightParams light = {};
    // Shining along -z, onto the quad's +z normals.
    light.m_Position[2] = -1.0f;
    light.m_Color = ColorRGBAf(1, 1, 1, 1);
    light.m_SpotAngle = -1.0f;
    light.m_Type = kLightDirectional;
    device.SetLight(0, light);
    const float black[4] = {0, 0, 0, 1};
    // The corners run clockwise, matching the device's clockwise front face, and the normal set
    // once holds for the four vertices. With identity matrices the quad spans the whole viewport.
    const auto drawQuad = [&device]()
    {
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateNormal(0, 0, 1);
        device.ImmediateVertex(-1, -1, 0);
        device.ImmediateVertex(-1, 1, 0);
        device.ImmediateVertex(1, 1, 0);
        device.ImmediateVertex(1, -1, 0);
        device.ImmediateEnd();
    };
    device.Clear(kClearColor, black, 1.0f, 0);
    drawQuad();
    // The light direction (0, 0, -1) is exactly opposite the normal (0, 0, 1), so the diffuse
    // factor is 1, and white light on red material gives 255, 0, 0.
    EXPECT_EQ(std::vector<int>({255, 0, 0, 255}), ReadAt(4, 4));
    device.DisableLights(0);
    // Without this clear the red of the first quad could still be in the pixel.
    device.Clear(kClearColor, black, 1.0f, 0);
    drawQuad();
    EXPECT_EQ(std::vector<int>({0, 0, 0, 255}), ReadAt(4, 4));
}
} // namespace
