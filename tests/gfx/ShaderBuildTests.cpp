// The shader builder, passes, the shader asset, the script mapper and materials on the ES 2.0
// device: queue tags, fallback chains and cycles, use-passes, render paths and LOD, light modes,
// channel bindings, program variants, shadow passes, name lookups, material property rules,
// property blocks and grab passes.
#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/Library/Pass.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/ConsoleCapture.h"
#include "tests/LogCapture.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/gfx/ShaderSceneSupport.h"

namespace
{
// Builds small shaders from source text and checks what the builder, the passes, the name mapper
// and the materials make of them. The fixture opens a shader scene on the device; tests add
// shaders, materials and textures to it, then inspect the parsed shader, its error list, the
// captured logs or drawn pixels. Shaders find each other by name, so a test creates a fallback or
// use-pass source before the shader that refers to it, unless the failed lookup is the point. The
// LOD limit, the keywords and the grab-pass source are global, and are put back after use.
class ShaderBuildTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        if (!HasFatalFailure())
            m_Scene.Begin();
    }
    void TearDown() override
    {
        // One test lowers this global limit; setting it to the largest int here lifts it again
        // even if that test stops early.
        Shader::SetGlobalMaximumLOD(2147483647);
        m_Scene.End();
        GfxDeviceTest::TearDown();
    }
    // The parsed shader is dereferenced unchecked, so tests whose shader may be refused look at
    // IsSupported first or expect the build to succeed.
    ShaderLang::IntShader& Parsed(Shader* shader) { return *shader->GetShaderLangShader(); }
    // A shader of one plain pass named "P" with the given extra text inside the shader block.
    Shader* Plain(const std::string& name, const std::string& extra = std::string())
    {
        return m_Scene.AddShader("Shader \"" + name + "\" { SubShader { Pass { Name \"P\" Color (1,1,1,1) } } " + extra +
                                 " }");
    }
    ShaderScene m_Scene;
};

// The whole message has to match, not a part of it, so a change in wording makes the tests fail.
bool HasMessage(const ShaderLang::ShaderErrors& errors, const std::string& message)
{
    for (const ShaderLang::ShaderErrors::Entry& entry : errors.GetEntries())
        if (entry.message == message)
            return true;
    return false;
}
} // namespace

TEST_F(ShaderBuildTest, QueueTagsReadNamesAndOffsets)
{
    // Names match in any letter case and the offset is added to the queue of the name:
    // TRANSPARENT+1 is 3000 + 1, Geometry-10 is 2000 - 10. An unknown name, or a sign with no
    // number after it, falls back to 2000 and is logged with the full tag value.
    const struct
    {
        const char* value;
        int queue;
        bool logged;
    } cases[] = {{"TRANSPARENT+1", 3001, false}, {"Geometry-10", 1990, false}, {"overlay", 4000, false},
                 {"AlphaTest", 2450, false},     {"Opaque", 2000, true},       {"TRANSPARENT+", 2000, true}};
    for (const auto& c : cases)
    {
        LogCapture log;
        Shader* shader = m_Scene.AddShader(std::string("Shader \"Q\" { SubShader { Tags { \"Queue\" = \"") + c.value +
                                           "\" } Pass { Color (1,1,1,1) } } }");
        EXPECT_EQ(c.queue, shader->GetRenderQueue()) << c.value;
        const std::vector<std::string> lines = log.Take();
        EXPECT_EQ(c.logged, AnyContains(lines, std::string("Undefined Queue: '") + c.value + "'")) << c.value;
    }
}

TEST_F(ShaderBuildTest, FallbacksChainSelfFallbackIsRefusedAndMissingOnesPrint)
{
    Plain("C");
    Plain("B", "Fallback \"C\"");
    Shader* a = Plain("A", "Fallback \"B\"");
    // Fallback subshaders are appended through the whole chain: one of its own, one from B, and
    // the one B took from C.
    EXPECT_EQ(3u, Parsed(a).GetSubShaders().size());

    Shader* self = Plain("Self", "Fallback \"Self\"");
    EXPECT_TRUE(HasMessage(self->GetErrors(), "can't fallback to the same shader name 'Self'"));
    // The refused fallback adds nothing, and the shader keeps its own subshader.
    EXPECT_EQ(1u, Parsed(self).GetSubShaders().size());

    ConsoleCapture console;
    Shader* missing = Plain("Missing", "Fallback \"X\"");
    // A fallback that cannot be found is reported on the console but does not make the shader
    // unusable.
    EXPECT_TRUE(missing->IsSupported());
    EXPECT_TRUE(AnyContains(console.Take(), "Shader 'Missing': fallback shader 'X' not found"));
}

TEST_F(ShaderBuildTest, CyclesEndAsNotFound)
{
    ConsoleCapture console;
    Shader* a = Plain("CycleA", "Fallback \"CycleB\"");
    Shader* b = Plain("CycleB", "Fallback \"CycleA\"");
    // CycleB does not exist yet when CycleA is first built, so the cycle closes on this reload,
    // when both names are known.
    Shader::ReloadAllShaders();
    EXPECT_TRUE(a->IsSupported());
    EXPECT_TRUE(b->IsSupported());
    // A parsed B for its fallback; B found A under way.
    EXPECT_EQ(2u, Parsed(a).GetSubShaders().size());
    EXPECT_EQ(1u, Parsed(b).GetSubShaders().size());
    EXPECT_TRUE(AnyContains(console.Take(), "Shader 'CycleB': fallback shader 'CycleA' not found"));

    // The first subshader asks for a pass of the shader that is still being built. That lookup
    // finds nothing, so the subshader is dropped and the second one is left alone in the list.
    Shader* selfUse = m_Scene.AddShader("Shader \"SelfUse\" { SubShader { UsePass \"SelfUse/P\" } SubShader { Pass { "
                                        "Name \"P\" Color (1,1,1,1) } } }");
    ASSERT_TRUE(selfUse->IsSupported());
    EXPECT_EQ(1u, Parsed(selfUse).GetSubShaders().size());
}

TEST_F(ShaderBuildTest, UsePassSharesUpperCaseNamedPassesAndDropsSubShadersThatGainNothing)
{
    Shader* source = Plain("Source");
    Shader* user = m_Scene.AddShader("Shader \"User\" { SubShader { UsePass \"Source/P\" } }");
    ASSERT_TRUE(user->IsSupported());
    // The pass is shared, not copied: both shaders hold the same pointer, and the reference count
    // of 2 stands for the two subshaders that hold it.
    EXPECT_EQ(Parsed(source).GetSubShader(0).GetPass(0), Parsed(user).GetSubShader(0).GetPass(0));
    EXPECT_EQ(2, Parsed(source).GetSubShader(0).GetPass(0)->GetRefCount());

    // The source names its pass with a capital P, and the lower-case p does not match it. The
    // first subshader gains no pass and is dropped, which leaves the plain one, whose pass has a
    // single holder.
    Shader* lower = m_Scene.AddShader("Shader \"Lower\" { SubShader { UsePass \"Source/p\" } SubShader { Pass { Color "
                                      "(1,1,1,1) } } }");
    EXPECT_EQ(1u, Parsed(lower).GetSubShaders().size());
    EXPECT_EQ(0, Parsed(lower).GetSubShader(0).GetPass(0)->GetRefCount() - 1);

    Shader* noSlash = m_Scene.AddShader("Shader \"NoSlash\" { SubShader { UsePass \"X\" } SubShader { Pass { Color "
                                        "(1,1,1,1) } } }");
    // Without a slash there is no pass part to look up, so an error is recorded, and the subshader
    // that stays empty is dropped as well.
    EXPECT_TRUE(HasMessage(noSlash->GetErrors(), "UsePass: unable to separate shader/passname part in 'X'"));
    EXPECT_EQ(1u, Parsed(noSlash).GetSubShaders().size());

    // Shader names of any length.
    const std::string longName(400, 'L');
    Plain(longName);
    Shader* longUser = m_Scene.AddShader("Shader \"LongUser\" { SubShader { UsePass \"" + longName + "/P\" } }");
    EXPECT_TRUE(longUser->IsSupported());
}

TEST_F(ShaderBuildTest, RenderPathsLodAndFallbackOff)
{
    const std::string forward = "SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } Color (1,1,1,1) } }";
    const std::string vertex = "SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } Color (1,1,1,1) } }";
    // Order matters for the render path. With the ForwardBase subshader first, path 0 skips it and
    // takes the Vertex one at index 1, while path 2 takes index 0. With the Vertex one first, path
    // 0 takes index 0 and path 2 gets -1, although a ForwardBase subshader follows.
    Shader* forwardFirst = m_Scene.AddShader("Shader \"FV\" { " + forward + " " + vertex + " }");
    EXPECT_EQ(1, Parsed(forwardFirst).GetActiveSubShaderIndex(0));
    EXPECT_EQ(0, Parsed(forwardFirst).GetActiveSubShaderIndex(2));
    Shader* vertexFirst = m_Scene.AddShader("Shader \"VF\" { " + vertex + " " + forward + " }");
    EXPECT_EQ(0, Parsed(vertexFirst).GetActiveSubShaderIndex(0));
    EXPECT_EQ(-1, Parsed(vertexFirst).GetActiveSubShaderIndex(2));

    Shader* lod = m_Scene.AddShader("Shader \"Lod\" { SubShader { LOD 300 Tags { \"Queue\" = \"Transparent\" } Pass { "
                                    "Color (1,1,1,1) } } SubShader { LOD 100 Pass { Color (1,1,1,1) } } }");
    Material* following = m_Scene.AddMaterial(lod);
    Material* custom = m_Scene.AddMaterial(lod);
    custom->SetCustomRenderQueue(2100);
    EXPECT_EQ(0, Parsed(lod).GetActiveSubShaderIndex(0));
    // A limit of 200 rules out the LOD 300 subshader and selects the LOD 100 one. The next limit,
    // 100, equals that subshader's LOD and still allows it, so the comparison is inclusive.
    Shader::SetGlobalMaximumLOD(200);
    EXPECT_EQ(1, Parsed(lod).GetActiveSubShaderIndex(0));
    Shader::SetGlobalMaximumLOD(100);
    EXPECT_EQ(1, Parsed(lod).GetActiveSubShaderIndex(0));
    Shader::SetGlobalMaximumLOD(2147483647);
    EXPECT_EQ(0, Parsed(lod).GetActiveSubShaderIndex(0));
    // Without a custom queue the material reports the shader's queue, 3000 from the Transparent
    // tag of the LOD 300 subshader. The custom 2100 wins over that tag and survives the LOD
    // changes.
    EXPECT_EQ(3000, following->GetRenderQueue());
    EXPECT_EQ(2100, custom->GetRenderQueue());

    // Only passes the device refuses: null, and the warning only without Fallback Off.
    const std::string refused = "SubShader { Pass { Program \"vp\" { SubProgram \"gles\" { \"!!ARBvp1.0 x\" } } } }";
    Shader* warned = m_Scene.AddShader("Shader \"Warned\" { " + refused + " }");
    EXPECT_FALSE(warned->IsSupported());
    EXPECT_TRUE(HasMessage(warned->GetErrors(), "No subshaders can run on this graphics card"));
    Shader* off = m_Scene.AddShader("Shader \"Off\" { " + refused + " Fallback Off }");
    EXPECT_FALSE(off->IsSupported());
    EXPECT_FALSE(HasMessage(off->GetErrors(), "No subshaders can run on this graphics card"));
}

TEST_F(ShaderBuildTest, PassLightModesAndTheirLog)
{
    LogCapture log;
    Shader* shader = m_Scene.AddShader(
        "Shader \"Modes\" { SubShader { Pass { Tags { \"LightMode\" = \"forwardbase\" } } Pass { Tags { \"LightMode\" = "
        "\"Bogus\" } } Pass { Lighting On } Pass { Tags { \"RequireOptions\" = \"softvegetation\" } } } }");
    ASSERT_TRUE(shader->IsSupported());
    ShaderLang::SubShader& subShader = Parsed(shader).GetSubShader(0);
    // The tag is written in lower case and still resolves to mode 4, so light mode names match in
    // any letter case.
    EXPECT_EQ(4, subShader.GetPass(0)->ComputeLightMode());
    // Lines logged so far are thrown away, so that the message found below comes from computing
    // the mode of pass 1.
    log.Take();
    // An unknown light mode gives 0 and a log line, while the pass without the tag, checked next,
    // gives 1.
    EXPECT_EQ(0, subShader.GetPass(1)->ComputeLightMode());
    EXPECT_TRUE(AnyContains(log.Take(), "Invalid lightMode: Bogus"));
    EXPECT_EQ(1, subShader.GetPass(2)->ComputeLightMode());
    subShader.GetPass(3)->ComputeLightMode();
    EXPECT_EQ(1u, subShader.GetPass(3)->GetLightModeWord());

    Material* material = m_Scene.AddMaterial(shader);
    EXPECT_TRUE(IsPassEnabledForQuality(0, *material));
    EXPECT_FALSE(GetQualitySoftVegetation());
    // Pass 3 requires soft vegetation, which the quality settings have switched off, so it is
    // disabled while pass 0, which asks for nothing, stays enabled.
    EXPECT_FALSE(IsPassEnabledForQuality(3, *material));
}

TEST_F(ShaderBuildTest, ChannelBindingsOfFixedFunctionAndExplicitPasses)
{
    Shader* lit = m_Scene.AddShader("Shader \"Lit\" { Properties { _A (\"A\", 2D) = \"white\" {} _B (\"B\", 2D) = "
                                    "\"white\" { TexGen SphereMap } } SubShader { Pass { Lighting On SetTexture [_A] { "
                                    "combine texture } SetTexture [_B] { combine texture * previous } } } }");
    ASSERT_TRUE(lit->IsSupported());
    // With no BindChannels block the bindings follow from the pass: lighting brings in the normal
    // from source 1, and stage 0 reads its coordinates from source 3. Stage 1 has sphere-map
    // generation, which makes its own coordinates, so it has no source and answers -1.
    const ChannelAssigns& litChannels = Parsed(lit).GetSubShader(0).GetChannels();
    EXPECT_EQ(0, litChannels.GetSourceForTarget(kBindVertex));
    EXPECT_EQ(1, litChannels.GetSourceForTarget(kBindNormal));
    EXPECT_EQ(3, litChannels.GetSourceForTarget(kBindTexCoord0));
    EXPECT_EQ(-1, litChannels.GetSourceForTarget(kBindTexCoord0 + 1));

    Shader* generic = m_Scene.AddShader(
        "Shader \"Generic\" { Properties { _A (\"A\", 2D) = \"white\" {} _B (\"B\", 2D) = \"white\" {} _C (\"C\", 2D) = "
        "\"white\" {} } SubShader { Pass { BindChannels { Bind \"Vertex\", vertex Bind \"texcoord\", texcoord } "
        "SetTexture [_A] { combine texture } SetTexture [_B] { combine texture * previous } SetTexture [_C] { combine "
        "texture * previous } } } }");
    ASSERT_TRUE(generic->IsSupported());
    const ChannelAssigns& genericChannels = Parsed(generic).GetSubShader(0).GetChannels();
    // One generic texcoord binding is spread over the three texture stages, each reading source 3.
    // The generic target itself is then gone from the target map, as the mask test below checks.
    for (int stage = 0; stage < 3; ++stage)
        EXPECT_EQ(3, genericChannels.GetSourceForTarget(kBindTexCoord0 + stage)) << stage;
    EXPECT_EQ(0u, genericChannels.GetTargetMap() & (1u << kBindTexCoord));

    // Textures the shader does not declare (built-in or global ones) have no texgen: their stages
    // read the coordinates; a declared texgen still opts its stage out.
    Shader* undeclared = m_Scene.AddShader(
        "Shader \"Undeclared\" { Properties { _B (\"B\", 2D) = \"white\" { TexGen SphereMap } } SubShader { Pass { "
        "BindChannels { Bind \"Vertex\", vertex Bind \"texcoord\", texcoord } SetTexture [_A] { combine texture } "
        "SetTexture [_B] { combine texture * previous } SetTexture [_C] { combine texture * previous } } } }");
    ASSERT_TRUE(undeclared->IsSupported());
    const ChannelAssigns& undeclaredChannels = Parsed(undeclared).GetSubShader(0).GetChannels();
    EXPECT_EQ(3, undeclaredChannels.GetSourceForTarget(kBindTexCoord0));
    EXPECT_EQ(-1, undeclaredChannels.GetSourceForTarget(kBindTexCoord0 + 1));
    EXPECT_EQ(3, undeclaredChannels.GetSourceForTarget(kBindTexCoord0 + 2));
    EXPECT_EQ(0u, undeclaredChannels.GetTargetMap() & (1u << kBindTexCoord));
}

TEST_F(ShaderBuildTest, ProgramVariantsScoreKeywordsAndUnknownLanguagesAreUnusable)
{
    const std::string program = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = "
                                "_glesVertex; }\n#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = ";
    // Two variants of one program differ in their fragment colour: green without keywords, red
    // with SHADOWS_SCREEN.
    Material* material = m_Scene.AddMaterial(m_Scene.AddShader(
        "Shader \"Variants\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles\" { \"" + program +
        "vec4(0.0, 1.0, 0.0, 1.0); }\n#endif\n\" } SubProgram \"gles\" { Keywords { \"SHADOWS_SCREEN\" } \"" + program +
        "vec4(1.0, 0.0, 0.0, 1.0); }\n#endif\n\" } } } } }"));
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 0, 255, 0));
    // The material is not rebuilt between the draws, so the change of colour shows that the
    // variant follows the global keywords at draw time. Disabling the keyword has to bring green
    // back, and also leaves the global state as later tests expect it.
    EnableShaderKeyword("SHADOWS_SCREEN");
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 0, 0));
    DisableShaderKeyword("SHADOWS_SCREEN");
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 0, 255, 0));

    // The subprogram is labelled gles but its text starts with an ARB header, so it is unusable,
    // and with Fallback Off no other subshader can stand in.
    Shader* arb = m_Scene.AddShader("Shader \"Arb\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles\" { "
                                    "\"!!ARBvp1.0 x\" } } } } Fallback Off }");
    EXPECT_FALSE(arb->IsSupported());
}

TEST_F(ShaderBuildTest, ShadowCasterIsFoundInALaterSubShader)
{
    Shader* shader = m_Scene.AddShader("Shader \"Caster\" { SubShader { Pass { Color (1,1,1,1) } } SubShader { Pass { "
                                       "Tags { \"LightMode\" = \"ShadowCaster\" } Color (1,1,1,1) } } }");
    ASSERT_NE(nullptr, shader->GetShadowCasterPass());
    // The search does not stop at the first subshader, whose pass is no caster. With no collector
    // pass in either subshader, that lookup gives null.
    EXPECT_EQ(Parsed(shader).GetSubShader(1).GetPass(0), shader->GetShadowCasterPass());
    EXPECT_EQ(nullptr, shader->GetShadowCollectorPass());
}

TEST_F(ShaderBuildTest, TheMapperTranslatesOldNamesAndPrefersVisibleShaders)
{
    ScriptMapper& mapper = GetScriptMapper();
    Shader* transparent = Plain("Transparent/Diffuse");
    // The old Alpha/ prefix is translated to Transparent/. If the translated name has no shader
    // either, as with Alpha/Bogus, the answer is null.
    EXPECT_EQ(transparent, mapper.LookupShader("Alpha/Diffuse"));
    EXPECT_EQ(nullptr, mapper.LookupShader("Alpha/Bogus"));

    Shader* visible = Plain("Diffuse");
    Shader* hidden = Plain("Diffuse");
    // Both shaders have the same name, and the hide flags on the second are what lets the lookup
    // tell them apart.
    hidden->SetHideFlags(13);
    EXPECT_EQ(visible, mapper.LookupShader("Diffuse"));
}

TEST_F(ShaderBuildTest, MaterialQueuesInstancesAndSavedProperties)
{
    // Id 0 gives a material without a shader, whose queue falls back to 2000. It is not part of
    // the scene, so the test destroys it itself.
    Material* none = Material::CreateMaterial(0);
    EXPECT_EQ(2000, none->GetRenderQueue());
    DestroyEngineObject(none);

    Shader* alphaTest = m_Scene.AddShader("Shader \"AT\" { SubShader { Tags { \"Queue\" = \"AlphaTest\" } Pass { Color "
                                          "(1,1,1,1) } } }");
    Material* material = m_Scene.AddMaterial(Plain("Plain"));
    material->SetCustomRenderQueue(3000);
    // Changing the shader keeps the custom queue: the result is 3000, not the 2450 that the
    // AlphaTest tag of the new shader would give.
    material->SetShader(alphaTest);
    EXPECT_EQ(3000, material->GetRenderQueue());

    // The shader merely serves as an owner object here. The first call copies the material and
    // marks the copy's name; the second gets that copy with the same owner and returns it
    // unchanged, so repeated calls do not pile up instances.
    Material* instance = Material::InstantiateForOwner(material, alphaTest);
    Material* again = Material::InstantiateForOwner(instance, alphaTest);
    EXPECT_EQ(instance, again);
    EXPECT_EQ(std::string("Plain (Instance)"), instance->GetName());
    DestroyEngineObject(instance);

    Shader* cutoff = m_Scene.AddShader("Shader \"Cut\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader "
                                       "{ Pass { Color (1,1,1,1) } } }");
    Material* saved = m_Scene.AddMaterial(cutoff);
    const ShaderPropertyName cutoffName("_Cutoff");
    // A saved value for a property the shader does not declare stays in the saved set after a
    // rebuild but does not enter the property sheet. It is thus not lost, though HasProperty
    // denies it.
    saved->GetSavedProperties().m_Floats[cutoffName] = 0.25f;
    saved->RebuildPropertySheet();
    EXPECT_FALSE(saved->HasProperty(cutoffName));
    EXPECT_EQ(1u, saved->GetSavedProperties().m_Floats.count(cutoffName));
    // Setting an undeclared float works the other way round: it can be read back from the material
    // but is not added to the saved properties.
    saved->SetFloat(ShaderPropertyName("_Other"), 2.0f);
    EXPECT_FLOAT_EQ(2.0f, saved->GetFloat(ShaderPropertyName("_Other")));
    EXPECT_EQ(0u, saved->GetSavedProperties().m_Floats.count(ShaderPropertyName("_Other")));

    const std::array<std::array<int, 4>, 4> white = {
        {{{255, 255, 255, 255}}, {{255, 255, 255, 255}}, {{255, 255, 255, 255}}, {{255, 255, 255, 255}}}};
    Texture2D* texture = m_Scene.AddTexture(white);
    // Textures are stricter than floats: one set under an undeclared name reads back as null, and
    // the declared _MainTex accepts the same texture.
    saved->SetTexture(ShaderPropertyName("_Undeclared"), texture);
    EXPECT_EQ(nullptr, saved->GetTexture(ShaderPropertyName("_Undeclared")));
    saved->SetTexture(ShaderPropertyName("_MainTex"), texture);
    EXPECT_EQ(texture, saved->GetTexture(ShaderPropertyName("_MainTex")));
}

TEST_F(ShaderBuildTest, PropertyBlocksFillTheirBufferAndStayInTheSheet)
{
    MaterialPropertyBlock* block = MaterialPropertyBlock::Create();
    // Each float entry takes 12 units of the buffer, so 16 of them use 16 * 12 = 192. That leaves
    // no room for a seventeenth, which is refused by a false result.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(block->AddFloat(ShaderPropertyName(("_F" + std::to_string(i)).c_str()), float(i)));
    EXPECT_EQ(192, block->GetUsed());
    EXPECT_FALSE(block->AddFloat(ShaderPropertyName("_F16"), 16.0f));
    Material* material = m_Scene.AddMaterial(Plain("Blocked"));
    ApplyMaterialPropertyBlock(*block, *material);
    EXPECT_FLOAT_EQ(15.0f, material->GetFloat(ShaderPropertyName("_F15")));

    // Clearing makes the whole buffer available again. Two matrices, a vector and a colour then
    // fill it so far that not even one more float fits.
    block->Clear();
    Matrix4x4f matrix;
    matrix.SetIdentity();
    const float vector[4] = {1, 2, 3, 4};
    EXPECT_TRUE(block->AddMatrix(ShaderPropertyName("_M0"), matrix));
    EXPECT_TRUE(block->AddMatrix(ShaderPropertyName("_M1"), matrix));
    EXPECT_TRUE(block->AddVector(ShaderPropertyName("_V0"), vector));
    EXPECT_TRUE(block->AddColor(ShaderPropertyName("_Color"), 0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FALSE(block->AddFloat(ShaderPropertyName("_Late"), 1.0f));
    ApplyMaterialPropertyBlock(*block, *material);
    EXPECT_FLOAT_EQ(0.25f, material->GetColor(ShaderPropertyName("_Color")).g);
    block->Release();
}

TEST_F(ShaderBuildTest, AGrabPassAppliedTwiceGivesItsFirstTextureBack)
{
    InitializeRenderBufferManager();
    // The source tells the grab pass which area to copy: here the whole square render target, from
    // corner 0,0, with an identity projection. Returning true reports that a view is present.
    ShaderLang::SetGrabPassViewSource(
        [](ShaderLang::GrabPassView& view)
        {
            view.m_PixelWidth = view.m_PixelHeight = ShaderScene::kSize;
            view.m_Viewport[0] = view.m_Viewport[1] = 0;
            view.m_Viewport[2] = view.m_Viewport[3] = ShaderScene::kSize;
            view.m_Projection.SetIdentity();
            return true;
        });
    Shader* shader = m_Scene.AddShader("Shader \"Grab\" { SubShader { GrabPass { } Pass { Color (1,1,1,1) } } }");
    ASSERT_TRUE(shader->IsSupported());
    Material* material = m_Scene.AddMaterial(shader);
    // Pass 0 is the grab pass. It gives no channel bindings to draw with, hence the null, and its
    // effect is the current grab texture.
    EXPECT_EQ(nullptr, material->SetPass(0));
    RenderTexture* first = ShaderLang::GetCurrentGrabTexture();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(nullptr, material->SetPass(0));
    // The first went back before the second was taken, so the pool lent the same one again.
    EXPECT_EQ(first, ShaderLang::GetCurrentGrabTexture());
    // One texture is on loan and none lies unused, so two grabs did not need two textures.
    EXPECT_EQ(1, GetRenderBufferManager().GetTakenCount());
    EXPECT_EQ(0, GetRenderBufferManager().GetFreeCount());
    // Releasing everything also clears the current grab texture, so the pointer does not outlive
    // the loan.
    GetRenderBufferManager().ReleaseAll();
    EXPECT_EQ(nullptr, ShaderLang::GetCurrentGrabTexture());
    // The view source is global, so it is removed before the buffer manager set up at the top of
    // the test is cleaned up.
    ShaderLang::SetGrabPassViewSource(nullptr);
    CleanupRenderBufferManager();
}
