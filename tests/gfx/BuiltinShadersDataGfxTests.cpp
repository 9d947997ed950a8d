// The built-in shaders of the Data folder's default resources, loaded in process on the ES 2.0 and
// ES 1.1 devices: each is found through the built-in table, runs its own text (a subshader the
// device supports) and is listed under its declared name by "mainData"'s script mapper; the
// default material draws with "Diffuse". The default spot cookie "Soft.psd" comes from the same
// resources.
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/TestPaths.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/gfx/ShaderSceneSupport.h"

#include <string>

namespace
{
// The built-in shaders and the declared names they answer to.
const struct
{
    const char* m_File;
    const char* m_Declared;
} kBuiltinShaders[] = {
    {"Normal-Diffuse.shader", "Diffuse"},
    {"Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
    {"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"},
    {"Internal-BlitCopy.shader", nullptr},
    {"Internal-Flare.shader", nullptr},
    {"Internal-Halo.shader", nullptr},
    {"Internal-GUITextureClip.shader", nullptr},
    {"Internal-GUITextureClipText.shader", nullptr},
    {"Internal-GUITexture.shader", nullptr},
    {"Internal-GUITextureBlit.shader", nullptr},
    {"Internal-GUITextureText.shader", nullptr},
    {"Font.shader", nullptr},
};

// Build/Data's script mapper in its slot and the built-in table over its default resources, on
// whichever device the fixture made.
class BuiltinShaderData
{
public:
    void Begin()
    {
        m_Scene.Begin();
        m_Scene.LoadData(ORVIK_DATA_DIR);
        m_Mapper = GetScriptMapperIfExists();
        m_Table.Initialize();
    }
    void End() { m_Scene.End(); }

    void ExpectEveryBuiltinShaderRuns()
    {
        ASSERT_NE(nullptr, m_Mapper);
        for (const auto& builtin : kBuiltinShaders)
        {
            SCOPED_TRACE(builtin.m_File);
            Shader* shader = static_cast<Shader*>(m_Table.GetResource(kClassIDShader, builtin.m_File));
            ASSERT_NE(nullptr, shader);
            EXPECT_TRUE(shader->IsSupported());
            EXPECT_EQ(shader, m_Mapper->LookupShader(shader->GetName()));
            if (builtin.m_Declared != nullptr)
            {
                EXPECT_STREQ(builtin.m_Declared, shader->GetName());
            }
        }
        Material* material = static_cast<Material*>(m_Table.GetResource(kClassIDMaterial, "Default-Diffuse.mat"));
        ASSERT_NE(nullptr, material);
        EXPECT_EQ(m_Mapper->LookupShader("Diffuse"), material->GetShader());
        // The old name of the default shader still finds it.
        EXPECT_EQ(material->GetShader(), m_Mapper->LookupShader(" Diffuse"));
    }

private:
    ShaderScene m_Scene;
    ScriptMapper* m_Mapper = nullptr;
    BuiltinResourceManager m_Table;
};

class BuiltinShadersGLES20Test : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        if (!HasFatalFailure())
            m_Data.Begin();
    }
    void TearDown() override
    {
        m_Data.End();
        GfxDeviceTest::TearDown();
    }
    BuiltinShaderData m_Data;
};

class BuiltinShadersGLESTest : public GLESDeviceTest
{
protected:
    void SetUp() override
    {
        GLESDeviceTest::SetUp();
        if (!HasFatalFailure())
            m_Data.Begin();
    }
    void TearDown() override
    {
        m_Data.End();
        GLESDeviceTest::TearDown();
    }
    BuiltinShaderData m_Data;
};
} // namespace

TEST_F(BuiltinShadersGLES20Test, EveryBuiltinShaderRunsAndIsFoundByItsName)
{
    m_Data.ExpectEveryBuiltinShaderRuns();
}

// A level without a spot cookie of its own lights its spots through "Soft.psd": a square soft disc,
// opaque at the centre and clear along its clamped border, so nothing outside the cone is lit.
TEST_F(BuiltinShadersGLES20Test, WithoutALevelSpotCookieTheDefaultSoftDiscIsUsed)
{
    // The process-wide table, filled for this Data folder and put back afterwards.
    const BuiltinResourceManager saved = GetBuiltinResourceManager();
    GetBuiltinResourceManager().Initialize();
    RenderSettings* settings =
        static_cast<RenderSettings*>(CreateObjectFromClassId(kClassIDRenderSettings, 0, nullptr, kCreateObjectDefault));
    Texture2D* cookie = settings->GetSpotCookie();
    ASSERT_NE(nullptr, cookie);
    EXPECT_EQ(cookie, GetBuiltinResourceManager().GetResource(kClassIDTexture2D, "Soft.psd"));
    EXPECT_STREQ("Soft", cookie->GetName());
    const int size = cookie->GetDataWidth();
    ASSERT_EQ(size, cookie->GetDataHeight());
    ASSERT_EQ(kTexFormatAlpha8, cookie->GetTextureFormat());
    EXPECT_EQ(kTexWrapClamp, cookie->GetSettings().m_WrapMode);
    const uint8_t* alpha = cookie->GetRawImageData();
    ASSERT_NE(nullptr, alpha);
    EXPECT_GT(alpha[(size / 2) * size + size / 2], 240);
    EXPECT_GT(alpha[(size / 2) * size + size / 4], alpha[(size / 2) * size + size / 8]);
    for (int i = 0; i < size; ++i)
    {
        EXPECT_EQ(0, alpha[i]) << "bottom row, " << i;
        EXPECT_EQ(0, alpha[i * size]) << "left column, " << i;
        EXPECT_EQ(0, alpha[(size - 1) * size + i]) << "top row, " << i;
        EXPECT_EQ(0, alpha[i * size + size - 1]) << "right column, " << i;
    }
    DestroyEngineObject(settings);
    GetBuiltinResourceManager() = saved;
}

TEST_F(BuiltinShadersGLESTest, EveryBuiltinShaderRunsAndIsFoundByItsName)
{
    m_Data.ExpectEveryBuiltinShaderRuns();
}
