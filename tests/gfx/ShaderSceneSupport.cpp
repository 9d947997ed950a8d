// ShaderSceneSupport: the scene.
#include "tests/gfx/ShaderSceneSupport.h"

#include "External/shaderlang/ShaderKeywords.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

#include <cstdlib>

// Sets up a small offscreen scene, draws one quad over it with a material's pass and reads pixels
// back for comparison. Begin must run before the rest, since it makes the surfaces, the vertex
// buffer and the script mapper the other methods use, and End takes them down again. Objects made
// through the Add methods are kept in lists that End destroys, while objects from a data folder
// belong to the reader and are only looked up by name here.
void ShaderScene::Begin()
{
    // The classes must be registered before the script mapper can be created from its class ID
    // below.
    RegisterEngineClassesForTests();
    InitShaderGlobals();
    // Stages without a texture sample the default textures, as in the player.
    InitializeBuiltinTextures();
    m_Mapper = static_cast<ScriptMapper*>(
        CreateObjectFromClassId(kClassIDScriptMapper, 0, nullptr, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);

    GfxDevice& device = GetGfxDevice();
    int64_t bytes = 0;
    m_Color = device.CreateRenderColorSurface(device.NewTextureID(), kSize, kSize, kRTFormatARGB32, true, false, false,
                                              bytes);
    m_Depth = device.CreateRenderDepthSurface(0, kSize, kSize, kDepthFormat16, true, false, bytes);
    device.SetRenderTargets(m_Color, m_Depth, 0);
    device.SetViewport(0, 0, kSize, kSize);
    Matrix4x4f identity;
    identity.SetIdentity();
    // With all three matrices identity, the quad's positions from -1 to 1 are already clip
    // coordinates and cover the whole surface.
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    m_VBO = device.CreateVBO();
}

// "mainData" is read first, so its script mapper is in the slot before the materials are loaded.
// AddShader still registers with the scene's own mapper after this. A failed assertion returns
// early with the reader open, and End closes it.
void ShaderScene::LoadData(const std::string& folder)
{
    m_Reader.Open(folder);
    for (const char* path : {"mainData", "sharedassets0.assets"})
    {
        std::vector<Object*> loaded;
        std::string error;
        ASSERT_TRUE(m_Reader.LoadObjects(path, {kClassIDScriptMapper, kClassIDMaterial}, loaded, error)) << error;
        // Only two classes were asked for, so whatever is not a script mapper is a material and
        // the static cast holds. If two materials share a name, the later one replaces the earlier
        // in the map.
        for (Object* object : loaded)
            if (ScriptMapper* mapper = ObjectDynamicCast<ScriptMapper>(object))
                GetManagerContext().SetManager(ManagerContext::kScriptMapper, mapper);
            else
                m_Loaded[static_cast<Material*>(object)->GetName()] = static_cast<Material*>(object);
    }
}

// The result is the loaded object itself, not a copy: a property set on it stays set for later
// lookups. The failed expectation does not stop the test, so null reaches the caller.
Material* ShaderScene::Loaded(const std::string& name)
{
    const auto found = m_Loaded.find(name);
    EXPECT_NE(m_Loaded.end(), found) << name;
    return found != m_Loaded.end() ? found->second : nullptr;
}

void ShaderScene::End()
{
    if (m_Reader.IsOpen())
    {
        // Everything read from the Data folder goes, the script mapper and the shaders included.
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
        m_Loaded.clear();
        m_Reader.Close();
    }
    GfxDevice& device = GetGfxDevice();
    device.DeleteVBO(m_VBO);
    // Users go before what they use: materials, then their shaders, then the textures.
    for (Material* material : m_Materials)
        DestroyEngineObject(material);
    for (Shader* shader : m_Shaders)
        DestroyEngineObject(shader);
    for (Texture2D* texture : m_Textures)
        DestroyEngineObject(texture);
    // The default material and shader are in none of the scene's lists, so they are asked for and
    // destroyed separately.
    if (Material* fallback = Material::GetDefaultMaterial())
        DestroyEngineObject(fallback);
    if (Shader* fallback = Shader::GetDefault())
        DestroyEngineObject(fallback);
    // The slot is emptied first so that it never points at a destroyed mapper.
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
    DestroyEngineObject(m_Mapper);
    // The surfaces are detached from the device before they are destroyed.
    device.SetRenderTargets(nullptr, nullptr, 0);
    device.DestroyRenderSurface(m_Color, 0);
    device.DestroyRenderSurface(m_Depth, 0);
    CleanupBuiltinTextures();
    // Passes hold this device's state objects: nothing built with it may outlive it.
    ShutdownShaders();
    // Keywords are global; clearing the mask keeps one that a test left enabled from choosing
    // variants in the next.
    GetShaderKeywordSet().SetMask(0);
}

Shader* ShaderScene::AddShader(const std::string& text)
{
    Shader* shader = static_cast<Shader*>(CreateObjectFromClassId(kClassIDShader, 0, nullptr, kCreateObjectDefault));
    shader->SetScriptAndParse(text);
    // Registration follows parsing because the name comes from the parsed text.
    m_Mapper->AddShader(shader, shader->GetName());
    m_Shaders.push_back(shader);
    return shader;
}

Material* ShaderScene::AddMaterial(Shader* shader)
{
    Material* material = Material::CreateFromShader(shader, 0);
    m_Materials.push_back(material);
    return material;
}

Texture2D* ShaderScene::AddTexture(const std::array<std::array<int, 4>, 4>& texels)
{
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    texture->AllocateImage(2, 2, kTexFormatRGBA32, false, 1);
    // Index i maps to x = i % 2 and y = i / 2, so texel 2 lands at (0, 1), the top left.
    for (int i = 0; i < 4; ++i)
        texture->SetPixel(0, i % 2, i / 2,
                          ColorRGBAf(texels[i][0] / 255.0f, texels[i][1] / 255.0f, texels[i][2] / 255.0f,
                                     texels[i][3] / 255.0f));
    // Nearest filtering keeps the texels unmixed: pixel (1, 1) of 8 samples at 1.5 / 8 = 0.19,
    // inside the first texel, and returns exactly its colour.
    texture->SetFilterMode(kTexFilterNearest);
    texture->Apply(false, false);
    m_Textures.push_back(texture);
    return texture;
}

void ShaderScene::Clear()
{
    const float blue[4] = {0, 0, 1, 1};
    // Depth is cleared to the far value 1, so the quad at z = 0 lies in front of it.
    GetGfxDevice().Clear(kClearAll, blue, 1.0f, 0);
}

void ShaderScene::DrawQuad(const ChannelAssigns* channels, float alpha)
{
    // A pass that returned no channels draws nothing, and the surface keeps its blue.
    if (!channels)
        return;
    float positions[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Adding 0.5 rounds to nearest: an alpha of 0.5 gives 127.5 + 0.5 = 128. Alpha must lie in
    // 0..1 to fit the byte.
    const uint8_t a = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
    ColorRGBA32 colors[4] = {ColorRGBA32(255, 255, 255, a), ColorRGBA32(255, 255, 255, a),
                             ColorRGBA32(255, 255, 255, a), ColorRGBA32(255, 255, 255, a)};
    float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float normals[4][3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    // Both triangles wind clockwise as seen on the surface; the order matters to passes that cull
    // a side.
    uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
    VertexBufferData data;
    // The channels point at arrays local to this call, so filling the buffer and drawing both
    // happen before it returns.
    data.m_Channels[kChannelVertex] = positions;
    data.m_Channels[kChannelNormal] = normals;
    data.m_Channels[kChannelColor] = colors;
    data.m_Channels[kChannelTexCoord0] = uvs;
    data.m_VertexCount = 4;
    data.m_IndexData = indices;
    data.m_IndexElementSize = 2;
    data.m_IndexCount = 6;
    m_VBO->UpdateVertexData(data);
    m_VBO->UpdateIndexData(data);
    m_VBO->DrawVBO(*channels, 0, 6, 0, 2, 0, 4, 0);
}

std::array<int, 4> ShaderScene::DrawMaterial(Material& material)
{
    Clear();
    // SetPass applies the state and returns the channels to draw with. If it returns null, the
    // pixel read is the clear colour (0, 0, 255).
    DrawQuad(material.SetPass(0));
    return Pixel(kSize / 2, kSize / 2);
}

// Reads from the current render target with y counted from the bottom, so (1, 1) is near the lower
// left corner.
std::array<int, 4> ShaderScene::Pixel(int x, int y)
{
    unsigned char rgba[4] = {};
    GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

::testing::AssertionResult ColorNear(const std::array<int, 4>& actual, int r, int g, int b)
{
    // The tolerance absorbs rounding: half intensity is 127.5 and may be stored as 127 or 128.
    // Alpha is not compared.
    if (std::abs(actual[0] - r) <= 2 && std::abs(actual[1] - g) <= 2 && std::abs(actual[2] - b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                         << ") is not within 2 of (" << r << ", " << g << ", " << b << ")";
}
