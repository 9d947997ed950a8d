// EffectSceneSupport. Main thread.
#include "tests/gfx/EffectSceneSupport.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "tests/TestPaths.h"

#include <GLES2/gl2.h>

#include <cstdlib>

// Puts up a scene that tests render through the camera manager, and takes it down again. Begin
// fills the built-in table and makes the camera, AddQuad registers geometry, Frame renders, and
// Pixel reads the result back. The default draw function is a plain static function, so Draw finds
// the test's callback through s_Self, which allows one active scene at a time. AddQuad and Frame
// use m_Scope, so they are valid between Begin and End.
EffectScene* EffectScene::s_Self = nullptr;

::testing::AssertionResult Near565(const std::array<int, 4>& actual, int r, int g, int b)
{
    // The limits are inclusive: for an expected red of 255, 248 passes and 247 fails. Alpha,
    // actual[3], is not compared.
    if (std::abs(actual[0] - r) <= 7 && std::abs(actual[1] - g) <= 5 && std::abs(actual[2] - b) <= 7)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                         << ") is not near (" << r << ", " << g << ", " << b << ")";
}

void QuadRenderer::Render(int subsetIndex, const ChannelAssigns&)
{
    m_Drawn.push_back(subsetIndex);
    GfxDevice& device = GetGfxDevice();
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateVertex(-1, -1, 0);
    device.ImmediateVertex(-1, 1, 0);
    device.ImmediateVertex(1, 1, 0);
    device.ImmediateVertex(1, -1, 0);
    device.ImmediateEnd();
}

PPtr<Material> QuadRenderer::GetMaterial(int index) const
{
    return PPtr<Material>(m_Materials[static_cast<size_t>(index)]);
}

void EffectScene::Begin()
{
    s_Self = this;
    // Copied before Initialize changes the shared table, so that End can put the old contents
    // back.
    m_SavedTable = GetBuiltinResourceManager();
    m_Shaders.Begin();
    m_Shaders.LoadData(ORVIK_DATA_DIR);
    GetBuiltinResourceManager().Initialize();
    InitializeRenderBufferManager();
    Camera::SetDefaultDrawFunction(&Draw);
    m_Scope.reset(new CameraTestScope());
    m_Camera = m_Scope->MakeCamera("Main");
    m_Camera->SetClearFlags(kClearSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.25f, 1.0f));
}

void EffectScene::End()
{
    RenderTexture::SetActive(nullptr);
    // The scene was given references to these quads, so they leave it while both it and they still
    // exist.
    for (std::unique_ptr<QuadRenderer>& quad : m_Quads)
        m_Scope->m_Scene->RemoveRenderer(quad->GetSceneNode());
    m_Scope.reset();
    m_Quads.clear();
    Camera::SetDefaultDrawFunction(nullptr);
    m_Shaders.End();
    GetBuiltinResourceManager() = m_SavedTable;
    s_Self = nullptr;
}

void EffectScene::Draw(Camera& camera, VisibleSlotList&, Shader*, const std::string&)
{
    // Calling an empty std::function would throw, so a test without a draw step draws nothing
    // here.
    if (s_Self->m_Draw)
        s_Self->m_Draw(camera);
}

void EffectScene::Frame()
{
    m_Scope->NextFrame();
    m_Scope->m_Time->Update();
    m_Scope->m_RenderManager->RenderCameras();
}

std::array<int, 4> EffectScene::Pixel(int x, int y)
{
    // The zeros are what the caller sees if the read fails, since GL then writes nothing.
    unsigned char rgba[4] = {};
    GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

QuadRenderer* EffectScene::AddQuad(const Vector3f& centre, int layer, std::vector<Material*> materials)
{
    m_Quads.emplace_back(new QuadRenderer(AABB(centre, Vector3f(1.0f, 1.0f, 0.1f)), layer));
    // The pointer stays valid as m_Quads grows, because the vector moves the owning pointers and
    // not the quads.
    QuadRenderer* quad = m_Quads.back().get();
    quad->m_Materials = std::move(materials);
    m_Scope->m_Scene->AddRenderer(*quad);
    return quad;
}
