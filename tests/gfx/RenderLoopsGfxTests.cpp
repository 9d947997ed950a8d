// The render loops on the ES 2.0 device: records and queues, both orders, Renderables between
// objects, the vertex-lit pass selection, the forward loop's additive lights and shadow keywords,
// lightmap indices past the table, shader replacement by tag and static batches through the
// batcher; on the ES 1.1 device, when texture combiners may be reused. A recording renderer
// stands in for objects: each draw notes its name and the device state it meets. Also the
// camera's own targets: its depth textures and cube renders.
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombinersHandle.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/Library/Pass.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/gfx/ShaderSceneSupport.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"
#include "tools/databuild/MeshGenerators.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One log entry per draw. The values are copied at the moment of the draw, since a loop moves on
// to other lights, keywords and combiner settings for its next pass and a later look at the device
// would miss them.
struct LoopDraw
{
    std::string m_Name;
    // The subset the loop asked for, or -1 when the entry comes from a Renderable, which has no
    // subsets.
    int m_Subset;
    float m_LightColor0[4];
    bool m_VertexLightOn;
    bool m_CombinerReuse;
};

// Renderer types: another kind draws at once in loop order; the mesh type is held by the batcher
// and drawn at its flush (alone: the stand-in has no mesh to merge).
const int kLoopOtherRendererType = 4;
const int kLoopMeshRendererType = 1;

// A renderer without a mesh that builds its own scene slot and scene node and links them to each
// other, so the loops can take it from a visible list without a scene. The node and the list hold
// the slot's address, so an object must stay where it was made; the fixture keeps each one behind
// a unique_ptr. The log is held by reference and must outlive the renderer.
class RecordingLoopRenderer : public BaseRenderer
{
public:
    RecordingLoopRenderer(std::vector<LoopDraw>& log, const char* name, const Vector3f& center, int rendererType)
        : BaseRenderer(rendererType), m_Log(log), m_Name(name)
    {
        m_Slot = SceneSlot();
        m_Slot.m_Matrix.SetTranslate(center);
        m_Slot.m_InvScale = 1.0f;
        // Local bounds sit at the origin and the world bounds below at the center with the same
        // extent. That holds because the matrix is a pure translation; a scaled or rotated one
        // would need its extent worked out.
        m_Slot.m_Bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
        m_Slot.m_Node = &m_SceneNode;
        m_Slot.m_TransformType = 1;
        m_SceneNode.m_WorldBounds = AABB(center, m_Slot.m_Bounds.m_Extent);
        m_SceneNode.m_Slot = &m_Slot;
        m_SceneNode.m_Renderer = this;
    }
    // The slot is a member of this class and dies before the base part that holds the node, so the
    // node lets go of it first.
    ~RecordingLoopRenderer() override { m_SceneNode.m_Slot = nullptr; }

    void Render(int subset, const ChannelAssigns&) override
    {
        LoopDraw draw;
        draw.m_Name = m_Name;
        draw.m_Subset = subset;
        // The light color is looked up by its built-in name and read from the device's parameters,
        // so the entry shows what a shader would get in this very pass.
        int index = -1;
        FindBuiltinVectorParam("_LightColor0", index);
        const float* color = GetGfxDevice().GetBuiltinParams().GetVector(index);
        std::copy(color, color + 4, draw.m_LightColor0);
        draw.m_VertexLightOn = GetShaderKeywordSet().IsEnabled(GetShaderKeyword("VERTEXLIGHT_ON"));
        draw.m_CombinerReuse = RenderLoopCombinerReuse;
        m_Log.push_back(draw);
    }
    void GetWorldPositionAndRotation(Vector3f& position, Quaternionf&) override { position = m_SceneNode.m_WorldBounds.m_Center; }
    void GetLocalToWorldAndInverse(Matrix4x4f& a, Matrix4x4f& b) override { a = m_Slot.m_Matrix, b.SetIdentity(); }
    void GetLocalToWorldMatrix(Matrix4x4f& matrix) override { matrix = m_Slot.m_Matrix; }
    void GetWorldAABB(AABB& bounds) override { bounds = m_SceneNode.m_WorldBounds; }
    void GetLocalAABB(AABB& bounds) override { bounds = m_Slot.m_Bounds; }
    void UpdateRenderNode(SceneSlot&, int) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    // The index is the position in m_Materials. A renderer with three materials gives the loop
    // three records, which may fall in different queues.
    PPtr<Material> GetMaterial(int index) const override { return PPtr<Material>(m_Materials[index]); }

    SceneSlot m_Slot;
    std::vector<Material*> m_Materials;

private:
    std::vector<LoopDraw>& m_Log;
    std::string m_Name;
};

// Writes to the same log as the recording renderers, so one list of names shows where a Renderable
// was drawn among the objects. Light color and vertex light are filled with zero and false and say
// nothing about the device; the combiner flag is the real one.
class RecordingRenderable : public Renderable
{
public:
    RecordingRenderable(std::vector<LoopDraw>& log, const char* name) : m_Log(log), m_Name(name) {}
    void RenderRenderable() override
    {
        m_Log.push_back(LoopDraw{m_Name, -1, {0, 0, 0, 0}, false, RenderLoopCombinerReuse});
    }

private:
    std::vector<LoopDraw>& m_Log;
    std::string m_Name;
};

// Pass 0 is ALWAYS and pass 1 is VERTEX. The pass tests address them by these indices, so the
// order matters.
const char* const kVertexLitText = R"(Shader "Loop/VertexLit" { SubShader {
    Pass { Tags { "LightMode" = "Always" } Color (1,1,1,1) }
    Pass { Tags { "LightMode" = "Vertex" } Color (1,1,1,1) } } })";

// Builds a shader of one pass without a LightMode tag, whose sub-shader names the queue. The queue
// may carry an offset: "Geometry+500" is 2000 + 500 = 2500.
std::string QueuedText(const char* name, const char* queue)
{
    return std::string("Shader \"") + name + "\" { SubShader { Tags { \"Queue\" = \"" + queue +
           "\" } Pass { Color (1,1,1,1) } } }";
}

// One base pass and one additive pass. Blend One One adds each further light to what the base pass
// left, so the number of draws of an object is one plus its additive lights.
const char* const kForwardText = R"(Shader "Loop/Forward" { SubShader {
    Pass { Tags { "LightMode" = "ForwardBase" } Color (1,1,1,1) }
    Pass { Tags { "LightMode" = "ForwardAdd" } Blend One One Color (1,1,1,1) } } })";

// On either device (the base fixture makes it).
template <class DeviceFixture> class RenderLoopFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be asked for here before anything touches a device that may not exist.
        DeviceFixture::SetUp();
        if (this->HasFatalFailure())
            return;
        m_Shaders.Begin();
        m_Scope.reset(new CameraTestScope());
        // Kept as a copy, because the class and handler set-up that follows changes the global
        // message handler; TearDown assigns the copy back so that the next test starts from the
        // old one.
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        Light::InitializeClass();
        GameObject::InitializeMessageHandlers();
        m_Settings = static_cast<RenderSettings*>(
            CreateObjectFromClassId(kClassIDRenderSettings, 0, nullptr, kCreateObjectDefault));
        // The loops reach the render and lightmap settings through the manager context, so both
        // objects are registered there as well as kept here for the tests to change.
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, m_Settings);
        m_Lightmaps = static_cast<LightmapSettings*>(
            CreateObjectFromClassId(kClassIDLightmapSettings, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, m_Lightmaps);
        m_Camera = m_Scope->MakeCamera("Cam");
        m_Camera->SetClearFlags(kClearSolidColor);
        m_Loop.reset(new RenderLoop(*m_Camera));
    }
    // Undoes SetUp from the users down to what they use. Renderables leave the render manager
    // while they still exist, the loop goes before the scope its camera came from, and the
    // settings are taken out of the manager context before they are destroyed, so no global is
    // left pointing at a dead object.
    void TearDown() override
    {
        for (auto& renderable : m_Renderables)
            GetRenderManager().RemoveRenderable(renderable.get());
        m_Renderers.clear();
        m_Loop.reset();
        m_Scope.reset();
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
        DestroyEngineObject(m_Settings);
        DestroyEngineObject(m_Lightmaps);
        for (Object* object : m_Extra)
            DestroyEngineObject(object);
        GetMessageHandler() = m_SavedHandler;
        // Keywords are global and outlive a run: after a forward run SHADOWS_OFF is still on.
        // Clearing the mask keeps them out of the next test.
        GetShaderKeywordSet().SetMask(0);
        m_Shaders.End();
        DeviceFixture::TearDown();
    }

    Material* MaterialFor(const std::string& text) { return m_Shaders.AddMaterial(m_Shaders.AddShader(text)); }
    // Makes a renderer and puts its slot in the visible list. The list keeps a bare pointer into
    // the renderer, so a test that clears m_Renderers must clear m_Visible too before it runs a
    // loop again.
    RecordingLoopRenderer& AddRenderer(const char* name, const Vector3f& center, std::vector<Material*> materials,
                                       int rendererType = kLoopOtherRendererType)
    {
        m_Renderers.emplace_back(new RecordingLoopRenderer(m_Draws, name, center, rendererType));
        m_Renderers.back()->m_Materials = materials;
        m_Visible.push_back(&m_Renderers.back()->m_Slot);
        return *m_Renderers.back();
    }
    // The queue is a plain number here, not a name as in a shader. The render manager gets a bare
    // pointer, which TearDown takes back.
    void AddRenderable(const char* name, int queue)
    {
        m_Renderables.emplace_back(new RecordingRenderable(m_Draws, name));
        GetRenderManager().AddRenderable(m_Renderables.back().get(), queue);
    }
    // Sets neither type nor color, so the light keeps those it was created with; intensity 8 then
    // reads as 8 in the red of _LightColor0. The light is attached and given its intensity before
    // its game object is activated, and it is handed to the scope's object list rather than to
    // m_Extra.
    Light* AddPointLight(const Vector3f& position, float intensity)
    {
        GameObject* gameObject = m_Scope->MakeGameObject("Light", position);
        Light* light = static_cast<Light*>(CreateObjectFromClassId(kClassIDLight, 0, nullptr, kCreateObjectDefault));
        m_Scope->m_Objects.push_back(light);
        gameObject->AttachComponent(*light);
        light->SetIntensity(intensity);
        gameObject->Activate();
        return light;
    }
    std::vector<std::string> DrawNames() const
    {
        std::vector<std::string> names;
        for (const LoopDraw& draw : m_Draws)
            names.push_back(draw.m_Name);
        return names;
    }
    // Starts a fresh log but leaves the visible list alone, so a test can run the same objects
    // twice, or add one and run again, and compare whole logs.
    void Run(int path)
    {
        m_Draws.clear();
        DoRenderLoop(*m_Camera, *m_Loop, path, m_Visible, false);
    }

    ShaderScene m_Shaders;
    std::unique_ptr<CameraTestScope> m_Scope;
    MessageHandler m_SavedHandler;
    RenderSettings* m_Settings = nullptr;
    LightmapSettings* m_Lightmaps = nullptr;
    Camera* m_Camera = nullptr;
    std::unique_ptr<RenderLoop> m_Loop;
    std::vector<std::unique_ptr<RecordingLoopRenderer>> m_Renderers;
    std::vector<std::unique_ptr<RecordingRenderable>> m_Renderables;
    // Objects a test creates by itself and hands to neither the scope nor the shader scene. They
    // are destroyed after the scope, so a mesh or texture in here outlives the scope's renderers
    // that use it.
    std::vector<Object*> m_Extra;
    // Bare pointers to slots that belong to m_Renderers, or to the static batch members of a test.
    // Nothing here keeps a slot alive.
    VisibleSlotList m_Visible;
    std::vector<LoopDraw> m_Draws;
};

using RenderLoopGfxTest = RenderLoopFixture<GfxDeviceTest>;
using RenderLoopGLES11Test = RenderLoopFixture<GLESDeviceTest>;

// The pass flags carry the pass index in their low bits, with marks on top. An object without a
// lightmap takes both passes: pass 0 is marked as the object's first, and both are marked as part
// of a multi-pass object.
TEST_F(RenderLoopGfxTest, VertexLitObjectsTakeTheirAlwaysAndVertexPassesMarkedFirstAndMulti)
{
    Material* material = MaterialFor(kVertexLitText);
    AddRenderer("A", Vector3f(0.0f, 0.0f, 5.0f), {material});
    // This run is needed for its side effect: it fills the loop's opaque list, which is run again
    // on its own below.
    Run(kRenderPathVertex);
    std::vector<RenderPassData> passes = m_Loop->m_VertexLit->GetPasses();
    // The last run is the transparent one (empty); run the opaque queue alone.
    m_Loop->m_VertexLit->Run(*m_Loop, m_Loop->m_Opaque, true);
    passes = m_Loop->m_VertexLit->GetPasses();
    ASSERT_EQ(2u, passes.size());
    EXPECT_EQ(0u | VertexLitRenderLoop::kFirstPassFlag | VertexLitRenderLoop::kMultiPassFlag, passes[0].m_Flags);
    EXPECT_EQ(1u | VertexLitRenderLoop::kMultiPassFlag, passes[1].m_Flags);

    // For a lightmapped object the same passes leave the ALWAYS one alone.
    const ShaderLang::SubShader& sub = material->GetShader()->GetShaderLangShader()->GetSubShader(0);
    EXPECT_TRUE(VertexLitPassWanted(*sub.GetPass(0), true, 0));
    EXPECT_FALSE(VertexLitPassWanted(*sub.GetPass(1), true, 0));
}

// Queue 2500 is the last opaque one and 2501 the first transparent one. The first half uses one
// renderer with three materials, so the records differ in material index alone and show which side
// of the border each queue fell on.
TEST_F(RenderLoopGfxTest, QueuesSplitAtTwentyFiveHundredAndOrderByDistance)
{
    Material* geometry = MaterialFor(QueuedText("Loop/Q2000", "Geometry"));
    Material* late = MaterialFor(QueuedText("Loop/Q2500", "Geometry+500"));
    Material* transparent = MaterialFor(QueuedText("Loop/Q2501", "Geometry+501"));
    AddRenderer("Three", Vector3f(0.0f, 0.0f, 5.0f), {geometry, late, transparent});
    Run(kRenderPathVertex);
    ASSERT_EQ(2u, m_Loop->m_Opaque.size());
    ASSERT_EQ(1u, m_Loop->m_Transparent.size());
    EXPECT_EQ(0, m_Loop->m_Opaque[0].m_MaterialIndex);
    EXPECT_EQ(1, m_Loop->m_Opaque[1].m_MaterialIndex);
    EXPECT_EQ(2, m_Loop->m_Transparent[0].m_MaterialIndex);

    m_Renderers.clear();
    // The visible list still points at slots of the renderers just destroyed, so both are emptied
    // together.
    m_Visible.clear();
    Material* glass = MaterialFor(QueuedText("Loop/Glass", "Transparent"));
    // Each pair is added in the opposite order to the one expected, so a loop that kept the order
    // of adding would fail. Opaque objects go front to back, 5 before 20, and transparent ones
    // back to front, 30 before 6.
    AddRenderer("FarOpaque", Vector3f(0.0f, 0.0f, 20.0f), {geometry});
    AddRenderer("NearOpaque", Vector3f(0.0f, 0.0f, 5.0f), {geometry});
    AddRenderer("NearGlass", Vector3f(0.0f, 0.0f, 6.0f), {glass});
    AddRenderer("FarGlass", Vector3f(0.0f, 0.0f, 30.0f), {glass});
    Run(kRenderPathVertex);
    EXPECT_EQ((std::vector<std::string>{"NearOpaque", "FarOpaque", "FarGlass", "NearGlass"}), DrawNames());
}

// Queue 2501 lies past the opaque queues. In the first run no object follows it, so the Renderable
// is left for the closing step; in the second, the glass at 3000 makes the loop draw it on the way
// there.
TEST_F(RenderLoopGfxTest, RenderablesDrawBeforeTheirQueueOrInTheClosingStep)
{
    Material* geometry = MaterialFor(QueuedText("Loop/Opaque", "Geometry"));
    AddRenderer("Opaque", Vector3f(0.0f, 0.0f, 5.0f), {geometry});
    AddRenderable("Projector", 2501);
    Run(kRenderPathVertex);
    EXPECT_EQ((std::vector<std::string>{"Opaque", "Projector"}), DrawNames());

    Material* glass = MaterialFor(QueuedText("Loop/Glass3000", "Transparent"));
    AddRenderer("Glass", Vector3f(0.0f, 0.0f, 5.0f), {glass});
    // The second run takes the forward path, so the rule is checked in both loops.
    Run(kRenderPathForward);
    EXPECT_EQ((std::vector<std::string>{"Opaque", "Projector", "Glass"}), DrawNames());
}

// With two pixel lights allowed, the brightest two of four, 8 and 4, get an additive draw each.
// The other two, 2 and 1, are left to the base pass as vertex lights, which turns VERTEXLIGHT_ON
// on there.
TEST_F(RenderLoopGfxTest, FourPointLightsGiveTwoAdditiveDrawsTheSecondFaded)
{
    Material* material = MaterialFor(kForwardText);
    AddRenderer("Lit", Vector3f(0.0f, 0.0f, 5.0f), {material});
    m_Scope->m_Quality->SetPixelLightCount(2);
    // All four lights stand at the object's own position, so distance is the same for each and
    // intensity alone ranks them.
    AddPointLight(Vector3f(0.0f, 0.0f, 5.0f), 8.0f);
    AddPointLight(Vector3f(0.0f, 0.0f, 5.0f), 4.0f);
    AddPointLight(Vector3f(0.0f, 0.0f, 5.0f), 2.0f);
    AddPointLight(Vector3f(0.0f, 0.0f, 5.0f), 1.0f);
    m_Settings->SetAmbientLight(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    Run(kRenderPathForward);
    // One base draw and two additive ones. A fatal assertion, because the entries are read by
    // index below.
    ASSERT_EQ(3u, m_Draws.size());
    EXPECT_EQ(0.0f, m_Draws[0].m_LightColor0[0]) << "no main light in the base pass";
    EXPECT_TRUE(m_Draws[0].m_VertexLightOn);
    EXPECT_FLOAT_EQ(8.0f, m_Draws[1].m_LightColor0[0]);
    // The luminance of white, 1.0, so each light's brightness equals its intensity.
    const float lum = 0.3f + 0.59f + 0.11f;
    // The last pixel light fades by how far it stands above the brightest light left out, measured
    // against the brightest of all: (4 - 2) / (8 - 2 + 0.001) is about 0.333, so its color arrives
    // as about 1.333 instead of 4. A light about to lose its place is then nearly black and does
    // not pop. The 0.001 keeps the divisor above zero when all are equal.
    const float fade = (4.0f * lum - 2.0f * lum) / (8.0f * lum - 2.0f * lum + 0.001f);
    EXPECT_NEAR(4.0f * fade, m_Draws[2].m_LightColor0[0], 1e-5f);

    ShaderKeywordSet& keywords = GetShaderKeywordSet();
    // Read after the run, as the loop leaves its last keywords set. No light here casts a shadow,
    // so SHADOWS_OFF is on and each of the shadow variants is off.
    EXPECT_TRUE(keywords.IsEnabled(GetShaderKeyword("SHADOWS_OFF")));
    for (const char* off : {"SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_NATIVE"})
        EXPECT_FALSE(keywords.IsEnabled(GetShaderKeyword(off))) << off;
}

// The table has two entries, so 0 and 1 are valid and 3 is past the end. Such an object has to be
// treated as one without a lightmap in both loops, and not be left with neither lightmap nor
// vertex lights.
TEST_F(RenderLoopGfxTest, ALightmapIndexPastTheTableDrawsUnlightmappedWithItsVertexLights)
{
    Texture2D* lightmap =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    // The pixels are never filled in, since the tests ask whether a lightmap is there and not what
    // it shows.
    lightmap->AllocateImage(4, 4, kTexFormatRGBA32, false, 1);
    m_Extra.push_back(lightmap);
    std::vector<LightmapData> pairs(2);
    pairs[0].m_Lightmap = lightmap;
    pairs[1].m_Lightmap = lightmap;
    m_Lightmaps->SetLightmaps(pairs);
    // With no pixel lights allowed, the point light cannot have an additive draw. It must show up
    // as a vertex light in the base pass, which is why a single draw is expected.
    m_Scope->m_Quality->SetPixelLightCount(0);
    AddPointLight(Vector3f(0.0f, 0.0f, 5.0f), 1.0f);
    RecordingLoopRenderer& renderer = AddRenderer("Past", Vector3f(0.0f, 0.0f, 5.0f), {MaterialFor(kForwardText)});
    renderer.SetLightmapIndex(3);
    Run(kRenderPathForward);
    ASSERT_EQ(1u, m_Draws.size());
    EXPECT_TRUE(m_Draws[0].m_VertexLightOn);
    EXPECT_TRUE(GetShaderKeywordSet().IsEnabled(GetShaderKeyword("LIGHTMAP_OFF")));

    // The vertex-lit loop agrees: index 3 names no lightmap, so the VERTEX pass draws.
    m_Renderers.clear();
    m_Visible.clear();
    RecordingLoopRenderer& vertexLit = AddRenderer("PastVL", Vector3f(0.0f, 0.0f, 5.0f), {MaterialFor(kVertexLitText)});
    vertexLit.SetLightmapIndex(3);
    Run(kRenderPathVertex);
    // Two draws mean that ALWAYS and VERTEX both ran. Had index 3 counted as a lightmap, the
    // VERTEX pass would have been left out and one draw would remain.
    EXPECT_EQ(2u, m_Draws.size());
    // Index 1 is the last one in the table, the near side of the border.
    vertexLit.SetLightmapIndex(1);
    EXPECT_TRUE(HasLightmap(m_Lightmaps, vertexLit.GetLightmapIndex()));
}

// The replacement offers a sub-shader for RenderType Opaque alone. "Other" has the tag with a
// value that is not offered and "Untagged" lacks the tag, so two different reasons for dropping an
// object are covered.
TEST_F(RenderLoopGfxTest, RenderTypeReplacementDropsUntaggedAndUnofferedShaders)
{
    Material* opaque = MaterialFor(R"(Shader "Loop/TagOpaque" { SubShader { Tags { "RenderType" = "Opaque" } Pass { Color (1,1,1,1) } } })");
    Material* other = MaterialFor(R"(Shader "Loop/TagOther" { SubShader { Tags { "RenderType" = "Other" } Pass { Color (1,1,1,1) } } })");
    Material* untagged = MaterialFor(QueuedText("Loop/Untagged", "Geometry"));
    Shader* replacement =
        m_Shaders.AddShader(R"(Shader "Loop/Replace" { SubShader { Tags { "RenderType" = "Opaque" } Pass { Color (0,0,0,1) } } })");
    AddRenderer("Opaque", Vector3f(0.0f, 0.0f, 5.0f), {opaque});
    AddRenderer("Other", Vector3f(0.0f, 0.0f, 5.0f), {other});
    AddRenderer("Untagged", Vector3f(0.0f, 0.0f, 5.0f), {untagged});
    // The replacement render is called directly and takes no camera argument, so the current
    // camera has to be set first.
    GetRenderManager().SetCurrentCamera(m_Camera);
    RenderSceneShaderReplacement(m_Visible, replacement, "RenderType");
    EXPECT_EQ((std::vector<std::string>{"Opaque"}), DrawNames());
    // Cleared by hand, because Run, which normally empties the log, is not used here.
    m_Draws.clear();
    RenderSceneShaderReplacement(m_Visible, replacement, "");
    EXPECT_EQ(3u, m_Draws.size());
}
} // namespace

namespace
{
// The other camera has its own viewport and position, so its render has to change what is set up
// here. Finding the old values afterwards shows that they were put back, not that they were never
// touched.
TEST_F(RenderLoopGfxTest, OnDemandRendersRestoreTheStateUnlessToldNotTo)
{
    Camera* other = m_Scope->MakeCamera("Other", Vector3f(3.0f, 0.0f, 0.0f));
    other->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    GfxDevice& device = GetGfxDevice();
    GetRenderManager().SetCurrentCamera(m_Camera);
    // Odd values that no camera of this test would produce, so they cannot turn up by chance.
    // Index 0 of the viewport is x and index 2 the width.
    device.SetViewport(1, 2, 30, 40);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(7.0f, 8.0f, 9.0f));
    device.SetViewMatrix(view);

    other->RenderOnDemand(kRenderFlagSetRenderTarget, nullptr, std::string());
    EXPECT_EQ(m_Camera, GetRenderManager().GetCurrentCamera());
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(1, viewport[0]);
    EXPECT_EQ(30, viewport[2]);
    // Row 2, column 3 holds the z translation, the 9 set above.
    EXPECT_EQ(9.0f, device.GetViewMatrix().Get(2, 3));

    other->RenderOnDemand(kRenderFlagSetRenderTarget | kRenderFlagDontRestore, nullptr, std::string());
    EXPECT_EQ(other, GetRenderManager().GetCurrentCamera());
    device.GetViewport(viewport);
    // Half of the 320 pixel wide screen, from the camera's normalized width of 0.5: with the flag
    // the device keeps the viewport of the camera that rendered last.
    EXPECT_EQ(160, viewport[2]);
}

TEST_F(RenderLoopGfxTest, ACameraSkyboxIsItsEnabledSkyboxComponentsElseTheScenes)
{
    m_Draws.clear();
    // Nothing is asserted about these two calls: clearing before the test has set a skybox, once
    // with no camera at all, simply has to return.
    GL::ClearWithSkybox(true, nullptr);
    GL::ClearWithSkybox(true, m_Camera);
    Material* sky = MaterialFor(R"(Shader "Loop/Sky" { SubShader { Pass { ZWrite Off Color (0,0,1,1) } } })");
    m_Settings->SetSkyboxMaterial(sky);
    EXPECT_EQ(sky, m_Camera->GetSkyboxMaterial());
    Skybox* own = static_cast<Skybox*>(CreateObjectFromClassId(kClassIDSkybox, 0, nullptr, kCreateObjectDefault));
    m_Scope->m_Objects.push_back(own);
    Material* ownSky = MaterialFor(R"(Shader "Loop/OwnSky" { SubShader { Pass { ZWrite Off Color (0,1,0,1) } } })");
    own->SetMaterial(ownSky);
    m_Camera->GetGameObjectPtr()->AttachComponent(*own);
    EXPECT_EQ(ownSky, m_Camera->GetSkyboxMaterial());
    // The component stays attached with its material set; being disabled is enough for the camera
    // to fall back to the scene's skybox.
    own->SetEnabled(false);
    EXPECT_EQ(sky, m_Camera->GetSkyboxMaterial());
}
} // namespace

namespace
{
// A mesh renderer drawing one sub-mesh of a combined mesh, as static batching leaves it, in a
// scene record of its own.
class StaticBatchMember
{
public:
    // Both members of a batch get the same mesh, matrix and bounds and differ in their sub-mesh,
    // so nothing about the transform can keep them apart. The mesh and the material are borrowed
    // and must outlive the member.
    StaticBatchMember(Mesh& combined, int subMesh, Material* material)
    {
        m_Renderer = static_cast<MeshRenderer*>(
            CreateObjectFromClassId(kClassIDMeshRenderer, 0, nullptr, kCreateObjectDefault));
        m_Renderer->SetSharedMesh(PPtr<Mesh>(&combined));
        m_Renderer->SetMaterialCount(1);
        m_Renderer->SetMaterial(PPtr<Material>(material), 0);
        // Material 0 is pointed at the member's sub-mesh. Without this both members would draw the
        // same triangles.
        m_Renderer->SetSubsetIndex(0, subMesh);
        SceneNode& node = m_Renderer->GetSceneNode();
        m_Slot = SceneSlot();
        m_Slot.m_Matrix.SetTranslate(Vector3f(0.0f, 0.0f, 5.0f));
        m_Slot.m_InvScale = 1.0f;
        m_Slot.m_Bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
        m_Slot.m_Node = &node;
        m_Slot.m_TransformType = kNoScaleTransform;
        node.m_WorldBounds = AABB(Vector3f(0.0f, 0.0f, 5.0f), Vector3f(1.0f, 1.0f, 1.0f));
        node.m_Slot = &m_Slot;
        node.m_Renderer = m_Renderer;
    }
    ~StaticBatchMember()
    {
        // The slot belongs to this object and not to a scene, so the node drops it before the
        // renderer is destroyed.
        m_Renderer->GetSceneNode().m_Slot = nullptr;
        DestroyEngineObject(m_Renderer);
    }

    MeshRenderer* m_Renderer;
    SceneSlot m_Slot;
};

// Eight vertices (positions, normals, uvs), two sub-meshes of two triangles each.
Mesh* NewCombinedLoopMesh()
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    std::vector<Vector3f> vertices, normals;
    std::vector<Vector2f> uv;
    for (int i = 0; i < 8; ++i)
    {
        vertices.push_back(Vector3f(0.1f * static_cast<float>(i), static_cast<float>(i % 2), 0.0f));
        normals.push_back(Vector3f(0.0f, 0.0f, -1.0f));
        uv.push_back(Vector2f(0.0f, 0.0f));
    }
    mesh->SetVertices(vertices.data(), 8);
    mesh->SetNormals(normals.data(), 8);
    mesh->SetUV(uv.data(), 8);
    mesh->SetSubMeshCount(2);
    const uint32_t first[] = {0, 1, 2, 2, 1, 3};
    // The second sub-mesh has vertices of its own, 4 to 7. With six indices each, one member draws
    // 6 and the merged pair draws 12.
    const uint32_t second[] = {4, 5, 6, 6, 5, 7};
    mesh->SetTriangles(first, 6, 0, false);
    mesh->SetTriangles(second, 6, 1, false);
    return mesh;
}

// Pass set-ups leave render-state and program requests (done or skipped as redundant) behind.
int PassSetUps(const DeviceFrameStats& stats)
{
    // Skipped requests count too: setting the same pass twice sends nothing new to the driver, and
    // a count of real changes alone would miss the repeat. The sum is meant for comparing runs,
    // not as an absolute number.
    return stats.GetChanges().m_RenderStates + stats.GetSkipped().m_RenderStates + stats.GetChanges().m_Programs +
           stats.GetSkipped().m_Programs;
}

// Two equal objects of one static batch set their pass up once and draw as one, in both loops;
// a property block of the second sets its pass again and draws it on its own.
TEST_F(RenderLoopGfxTest, StaticallyBatchedEqualObjectsShareOnePassSetUpAndOneDraw)
{
    struct Case
    {
        const char* name;
        int path;
        const char* text;
    };
    // Kept in a variable because the cases hold bare character pointers into it.
    const std::string queued = QueuedText("Loop/Batched", "Geometry");
    const Case cases[] = {{"vertex lit", kRenderPathVertex, queued.c_str()},
                          {"forward", kRenderPathForward, kForwardText}};
    Mesh* combined = NewCombinedLoopMesh();
    m_Extra.push_back(combined);
    for (const Case& c : cases)
    {
        Material* material = MaterialFor(c.text);
        std::vector<int> setUps;
        // The counter picks the variant: 0 and 1 draw one member, 2 draws two equal ones, and 3
        // also draws two but gives the second a property block. Clamping to the range 1 to 2 gives
        // member counts of 1, 1, 2 and 2.
        for (int members = 0; members <= 3; ++members)
        {
            std::vector<std::unique_ptr<StaticBatchMember>> batch;
            // The batch of the previous round is gone by now, and the list still holds its slots.
            m_Visible.clear();
            // 0: a first run of one member, which creates what the pass needs, uncounted.
            for (int i = 0; i < std::min(std::max(members, 1), 2); ++i)
            {
                batch.emplace_back(new StaticBatchMember(*combined, i, material));
                m_Visible.push_back(&batch.back()->m_Slot);
            }
            if (members == 3)
                batch[1]->m_Renderer->GetPropertyBlock().AddFloat(ShaderPropertyName("_Shininess"), 0.5f);
            // A new recorder and reset counters for each round, so the calls and set-ups counted
            // belong to this run alone.
            GLCallRecorder recorder;
            Device().GetFrameStats().ResetCounters();
            Run(c.path);
            // Stored for the uncounted round as well, so that the index in setUps equals the
            // variant number used in the comparisons below.
            setUps.push_back(PassSetUps(Device().GetFrameStats()));
            std::vector<int> counts;
            for (const RecordedGLCall& call : recorder.CallsTo("DrawElements"))
                counts.push_back(static_cast<int>(call.m_Args[1]));
            if (members == 0)
                continue;
            const std::vector<int> expected = members == 1 ? std::vector<int>{6}
                                              : members == 2 ? std::vector<int>{12}
                                                             : std::vector<int>{6, 6};
            EXPECT_EQ(expected, counts) << c.name << ", " << members << " members";
        }
        EXPECT_EQ(setUps[1], setUps[2]) << c.name << ": one pass set-up for both";
        EXPECT_GT(setUps[3], setUps[2]) << c.name << ": the property block sets the pass again";
    }
    m_Visible.clear();
}

// Deferred lighting is not built: the camera asking for it (path 2) or for forward rendering runs
// the forward loop on the programmable device and the vertex-lit loop on the fixed-function one.
TEST_F(RenderLoopGfxTest, PrePassAndForwardCamerasRunTheForwardLoopOnTheProgrammableDevice)
{
    for (int path : {kRenderPathPrePass, kRenderPathForward})
    {
        // The getter gives the path the camera will really use on this device, which need not be
        // the one just set.
        m_Camera->SetRenderingPath(path);
        EXPECT_EQ(kRenderPathForward, m_Camera->GetRenderingPath()) << path;
    }
    m_Camera->SetRenderingPath(kRenderPathVertex);
    EXPECT_EQ(kRenderPathVertex, m_Camera->GetRenderingPath());
}

TEST_F(RenderLoopGLES11Test, PrePassAndForwardCamerasRunTheVertexLitLoopOnTheFixedFunctionDevice)
{
    for (int path : {kRenderPathPrePass, kRenderPathForward, kRenderPathVertex})
    {
        m_Camera->SetRenderingPath(path);
        EXPECT_EQ(kRenderPathVertex, m_Camera->GetRenderingPath()) << path;
    }
}

// The fixed-function device may reuse its texture combiners while the vertex-lit loop draws its
// objects, not while Renderables draw nor once the loop has ended.
TEST_F(RenderLoopGLES11Test, CombinersAreReusedOnlyWhileTheVertexLitLoopDrawsObjects)
{
    // Mesh-type objects: held by the batcher, they draw at its flush before a Renderable's step.
    AddRenderer("Early", Vector3f(0.0f, 0.0f, 5.0f), {MaterialFor(QueuedText("Loop/Early", "Geometry"))},
                kLoopMeshRendererType);
    // Geometry+200 is queue 2200, so the Renderable at 2100 falls between the two objects. The
    // batcher must flush "Early" before it, and the loop must allow reuse again before "Late".
    AddRenderer("Late", Vector3f(0.0f, 0.0f, 5.0f), {MaterialFor(QueuedText("Loop/Late", "Geometry+200"))},
                kLoopMeshRendererType);
    AddRenderable("Projector", 2100);
    Run(kRenderPathVertex);
    ASSERT_EQ((std::vector<std::string>{"Early", "Projector", "Late"}), DrawNames());
    EXPECT_TRUE(m_Draws[0].m_CombinerReuse);
    EXPECT_FALSE(m_Draws[1].m_CombinerReuse);
    EXPECT_TRUE(m_Draws[2].m_CombinerReuse);
    EXPECT_FALSE(RenderLoopCombinerReuse);
}
} // namespace

namespace
{
// What the draw step of a render sees of the depth textures and the temporary pool.
struct DepthTextureView
{
    // The textures as bound at the time of the draw, or null where nothing is bound. They are
    // borrowed from the pool, so they may be looked into only until the pool releases them.
    Texture* m_Depth;
    Texture* m_DepthNormals;
    int m_Taken;
};
// Global because a camera's draw function is a plain function pointer and cannot reach the
// fixture. The test empties it before use.
std::vector<DepthTextureView> s_DepthViews;

Texture* BoundGlobalTexture(const char* name)
{
    const ShaderLang::TexEnv* environment = GetGlobalProperties()->GetTexEnv(ShaderPropertyName(name));
    return environment ? environment->GetTexture() : nullptr;
}

// Takes the place of the scene's drawing. It runs inside the camera's render, after the depth
// textures are made and before they go back to the pool, the one moment at which they can be seen
// bound.
void NoteDepthTextures(Camera&, VisibleSlotList&, Shader*, const std::string&)
{
    s_DepthViews.push_back({BoundGlobalTexture("_CameraDepthTexture"), BoundGlobalTexture("_CameraDepthNormalsTexture"),
                            GetRenderBufferManager().GetTakenCount()});
}

// Mode 3 renders both textures with the built-in depth shaders (found by name in the Data folder)
// before the scene; they are bound while it draws and back in the pool once the render ends.
TEST_F(RenderLoopGfxTest, DepthTextureModeThreeBindsBothTexturesForTheRenderAndPoolsThemAfter)
{
    ASSERT_TRUE(GetDeviceCaps().m_HasDepthTexture) << "the ES 2.0 device renders depth textures";
    m_Shaders.LoadData(ORVIK_DATA_DIR);
    RenderBufferManager& pool = GetRenderBufferManager();
    // Empties the pool first, so that the two free textures counted after the render can only be
    // the two it made.
    pool.ReleaseAll();
    s_DepthViews.clear();
    Camera::SetDefaultDrawFunction(&NoteDepthTextures);
    GetRenderManager().SetCurrentCamera(m_Camera);
    m_Camera->SetDepthTextureMode(kDepthTextureModeDepth | kDepthTextureModeDepthNormals);
    m_Camera->Render(kRenderFlagSetRenderTarget, nullptr, std::string());
    EXPECT_EQ(0, pool.GetTakenCount());
    EXPECT_EQ(2, pool.GetFreeCount());
    m_Camera->SetDepthTextureMode(kDepthTextureModeDepthNormals);
    m_Camera->Render(kRenderFlagSetRenderTarget, nullptr, std::string());
    // Reset before the fatal assertions below, since one that fails leaves the test at once and
    // would leave this function in place for the tests after it.
    Camera::SetDefaultDrawFunction(nullptr);

    ASSERT_EQ(2u, s_DepthViews.size());
    const DepthTextureView& both = s_DepthViews[0];
    ASSERT_NE(nullptr, both.m_Depth);
    ASSERT_NE(nullptr, both.m_DepthNormals);
    EXPECT_NE(both.m_Depth, both.m_DepthNormals);
    EXPECT_EQ(2, both.m_Taken);
    // Both textures are back in the pool by now, but the pool still owns them, so they can be
    // looked into until the ReleaseAll at the end.
    const RenderTexture* depth = static_cast<const RenderTexture*>(both.m_Depth);
    EXPECT_EQ(kRTFormatDepth, depth->GetColorFormat());
    EXPECT_EQ(kRTFormatARGB32, static_cast<const RenderTexture*>(both.m_DepthNormals)->GetColorFormat());
    // The depth texture has the size of the screen, 320 by 480.
    EXPECT_EQ(320, depth->GetWidth());
    EXPECT_EQ(480, depth->GetHeight());
    // The next render borrows the pooled texture again; the camera draws to the screen after its
    // depth renders.
    EXPECT_EQ(1, s_DepthViews[1].m_Taken);
    // The same address in both renders shows that the texture was taken from the pool again and
    // not made anew.
    EXPECT_EQ(both.m_DepthNormals, s_DepthViews[1].m_DepthNormals);
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_EQ(0, pool.GetTakenCount());
    pool.ReleaseAll();
}

// What each render of a cube render sees.
struct CubeFaceView
{
    // How many objects culling left for this render.
    size_t m_Visible;
    Vector3f m_LooksAlong;
};
std::vector<CubeFaceView> s_CubeViews;

// View space looks down its negative z axis, so the third row of the view matrix is the camera's
// backward direction in the world. Negating it gives the direction the face looks in.
void NoteCubeFace(Camera& camera, VisibleSlotList& visible, Shader*, const std::string&)
{
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    s_CubeViews.push_back({visible.size(), Vector3f(-view.Get(2, 0), -view.Get(2, 1), -view.Get(2, 2))});
}

// Six unlit cubes around the camera, one on each axis: every face of a cube render texture shows
// the cube it looks at; one face is one cull and one render, of that face's cube alone. The
// camera comes back as it was.
TEST_F(RenderLoopGfxTest, ACubeRenderSeesEachFacesCubeAndOneFaceCullsOnce)
{
    // The fixture sets up the light class alone. This test uses real mesh renderers on active game
    // objects, so their classes are initialized here and the message handlers once more after
    // them.
    Renderer::InitializeClass();
    MeshRenderer::InitializeClass();
    GameObject::InitializeMessageHandlers();
    Mesh* box = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    BuildBoxMesh(*box, 2.0f);
    m_Extra.push_back(box);
    // The order is that of the cube faces, +x, -x, +y, -y, +z, -z, so one index names a face, the
    // cube it looks at and the color expected there. Each color differs from the others, so
    // swapped or mirrored faces are noticed.
    const struct
    {
        Vector3f m_At;
        int m_Color[3];
    } cubes[6] = {{Vector3f(5, 0, 0), {255, 0, 0}},   {Vector3f(-5, 0, 0), {0, 255, 0}},
                  {Vector3f(0, 5, 0), {0, 0, 255}},   {Vector3f(0, -5, 0), {255, 255, 0}},
                  {Vector3f(0, 0, 5), {0, 255, 255}}, {Vector3f(0, 0, -5), {255, 0, 255}}};
    for (int face = 0; face < 6; ++face)
    {
        const std::string name = "Cube" + std::to_string(face);
        char color[64];
        // Shader colors run from 0 to 1, and the integer division turns 255 into 1 and 0 into 0.
        // Any value between them would become 0, so the table must keep to these two.
        std::snprintf(color, sizeof(color), "Color (%d,%d,%d,1)", cubes[face].m_Color[0] / 255,
                      cubes[face].m_Color[1] / 255, cubes[face].m_Color[2] / 255);
        Material* material =
            MaterialFor("Shader \"Cube/" + name + "\" { SubShader { Pass { " + color + " } } }");
        GameObject* gameObject = m_Scope->MakeGameObject(name.c_str(), cubes[face].m_At);
        MeshRenderer* renderer = static_cast<MeshRenderer*>(
            CreateObjectFromClassId(kClassIDMeshRenderer, 0, nullptr, kCreateObjectDefault));
        m_Scope->m_Objects.push_back(renderer);
        gameObject->AttachComponent(*renderer);
        renderer->SetSharedMesh(PPtr<Mesh>(box));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);
        gameObject->Activate();
    }
    RenderTexture* target =
        static_cast<RenderTexture*>(CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
    m_Extra.push_back(target);
    target->SetWidth(16);
    target->SetHeight(16);
    target->SetIsCubemap(true);
    target->SetIsPowerOfTwo(true);
    target->SetColorFormat(kRTFormatARGB32);
    target->SetDepthFormat(kDepthFormat16);

    GetRenderManager().SetCurrentCamera(m_Camera);
    // A copy, because the camera's own projection changes while it renders the faces.
    const Matrix4x4f projection = m_Camera->GetProjectionMatrix();
    // The mask has one bit per face: 63 is binary 111111, all six.
    ASSERT_TRUE(m_Camera->RenderToCubemapRT(target, 63));
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(target, face);
        unsigned char rgba[4] = {};
        GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
        // The middle of a 16 by 16 face, where the view runs straight along the axis into the
        // cube. The tolerance of 8 out of 255 leaves room for rounding in the target.
        GetGLES().ReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(cubes[face].m_Color[channel], rgba[channel], 8) << "face " << face << " channel " << channel;
    }
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(m_Camera, GetRenderManager().GetCurrentCamera());
    EXPECT_EQ(nullptr, m_Camera->GetTargetTexture());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection.m_Data[i], m_Camera->GetProjectionMatrix().m_Data[i]) << "automatic again";

    // A cube map texture: the same faces read back into its pixels.
    Cubemap* cubemap = static_cast<Cubemap*>(CreateObjectFromClassId(kClassIDCubemap, 0, nullptr, kCreateObjectDefault));
    m_Extra.push_back(cubemap);
    ASSERT_TRUE(cubemap->AllocateImage(16, 16, kTexFormatARGB32, false));
    ASSERT_TRUE(m_Camera->RenderToCubemapTexture(cubemap, 63));
    for (int face = 0; face < 6; ++face)
    {
        // Pixels of a cube map come back as values from 0 to 1, so the table is divided by 255
        // here. The tolerance of 0.04 is about 10 steps of 255.
        const ColorRGBAf pixel = cubemap->GetPixel(face, 8, 8);
        const float channels[3] = {pixel.r, pixel.g, pixel.b};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(cubes[face].m_Color[channel] / 255.0f, channels[channel], 0.04f)
                << "cube map face " << face << " channel " << channel;
    }
    // Whatever temporary targets the cube renders borrowed have been given back.
    EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount());

    s_CubeViews.clear();
    Camera::SetDefaultDrawFunction(&NoteCubeFace);
    // Mask 1 is the first face alone, +x. One recorded view means one render, one visible object
    // means that culling used this face's view and not the whole surroundings. The check is not
    // fatal, so the draw function is always reset on the next line.
    EXPECT_TRUE(m_Camera->RenderToCubemapRT(target, 1));
    Camera::SetDefaultDrawFunction(nullptr);
    ASSERT_EQ(1u, s_CubeViews.size());
    EXPECT_EQ(1u, s_CubeViews[0].m_Visible);
    EXPECT_FLOAT_EQ(1.0f, s_CubeViews[0].m_LooksAlong.x);

    // Never made a cube map, so it must be refused. This and the two calls after it return false
    // and log one line each, which is why the lines can be matched by position.
    RenderTexture* flat =
        static_cast<RenderTexture*>(CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
    m_Extra.push_back(flat);
    // Capturing starts here, so messages from the renders above do not shift the line numbers
    // checked below.
    LogCapture log;
    EXPECT_FALSE(m_Camera->RenderToCubemapRT(flat, 63));
    EXPECT_FALSE(m_Camera->RenderToCubemapTexture(nullptr, 63));
    Cubemap* alpha = static_cast<Cubemap*>(CreateObjectFromClassId(kClassIDCubemap, 0, nullptr, kCreateObjectDefault));
    m_Extra.push_back(alpha);
    // The allocation itself succeeds, so the refusal that follows is about the format and not
    // about a cube map without pixels.
    ASSERT_TRUE(alpha->AllocateImage(16, 16, kTexFormatAlpha8, false));
    EXPECT_FALSE(m_Camera->RenderToCubemapTexture(alpha, 63));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(3u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("Render texture must be a cubemap"));
    EXPECT_NE(std::string::npos, lines[1].find("Cubemap is null"));
    EXPECT_NE(std::string::npos, lines[2].find("Unsupported cubemap format - needs to be ARGB32 or RGB24"));
    GetRenderBufferManager().ReleaseAll();
}
} // namespace
