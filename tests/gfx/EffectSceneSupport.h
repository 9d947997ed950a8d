// EffectSceneSupport: a camera scene for the projector, halo and flare tests on either GLES
// device: the Data folder's built-in shaders in the built-in table, the camera manager slots, one
// camera at the origin looking down +z that clears to dark blue, a draw step the test supplies,
// and pixel reads. A quad renderer that records which subsets it drew stands in for geometry.
//
// Threads: main thread.
#pragma once

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "tests/gfx/ShaderSceneSupport.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Material;

// Each channel within what the RGB565 surface's rounding and 3 more allow: 7 for red and blue
// (5 bits), 5 for green (6 bits).
::testing::AssertionResult Near565(const std::array<int, 4>& actual, int r, int g, int b);

// A 2 × 2 quad at its box centre, facing the camera; each material slot is a subset.
class QuadRenderer : public TestBoxRenderer
{
public:
    QuadRenderer(const AABB& box, int layer) : TestBoxRenderer(box, layer) {}
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override;

    std::vector<Material*> m_Materials;
    std::vector<int> m_Drawn; // subsets, in draw order
};

class EffectScene
{
public:
    void Begin();
    void End();

    // Renders every camera once with the draw step.
    void Frame();
    static std::array<int, 4> Pixel(int x, int y);
    // Registered with the scene; destroyed by End.
    QuadRenderer* AddQuad(const Vector3f& centre, int layer, std::vector<Material*> materials);

    std::unique_ptr<CameraTestScope> m_Scope;
    ShaderScene m_Shaders;
    Camera* m_Camera = nullptr;
    std::function<void(Camera&)> m_Draw;

private:
    static void Draw(Camera& camera, VisibleSlotList&, Shader*, const std::string&);
    static EffectScene* s_Self;
    BuiltinResourceManager m_SavedTable;
    std::vector<std::unique_ptr<QuadRenderer>> m_Quads;
};
