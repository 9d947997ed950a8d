// FixedFunctionSceneSupport: the fixed-function scenes drawn by both GLES devices' pixel tests
// and the CPU reference they are checked against. A quad lit by one directional light with
// ambient and emission, textured by a 2 x 2 nearest texture (modulate), optionally fogged
// (linear) and with generated coordinates, drawn into a 64 x 64 ARGB32 render surface.
//
// The reference follows the formulas: per-vertex lighting, fog factor (radial eye distance) and
// coordinates, per-triangle linear interpolation, nearest texel times the vertex result, fog
// mixed per fragment.
//
// Threads: main thread.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"

#include <array>
#include <functional>
#include <vector>

const int kSceneSize = 64;

struct FixedFunctionScene
{
    bool m_Lit = false;
    bool m_Fog = false;
    // Fog by the eye-plane depth |z| instead of the radial eye distance (ES 1.1 fixed-function GL).
    bool m_FogByEyeDepth = false;
    int m_TexGen = kTexGenNone;
    Matrix4x4f m_TextureMatrix; // identity unless set
    bool m_TextureMatrixIsIdentity = true;
    float m_Normals[4][3]; // per corner
    float m_UVs[4][2];     // per corner (explicit coordinates)
};

// Unit normals facing the viewer, coordinates spanning the texture.
FixedFunctionScene FlatScene();
// Lit with tilted (non-unit) normals, so lighting differs per corner, and fogged.
FixedFunctionScene LitTexturedFoggedScene();
// Sphere-map coordinates from normals tilted towards the corners.
FixedFunctionScene SphereMapScene();
// Eye-linear coordinates u = (x_eye + 0.5) / 2, v = (y_eye + 1) / 2, fogged.
FixedFunctionScene EyeLinearScene();

// The 2 x 2 RGBA32 texture the scenes sample.
unsigned UploadSceneTexture(GfxDevice& device);
// Clears the bound target and draws scene through a vertex buffer. setCombiners makes unit 0
// modulate texture by the vertex colour in the device's own way; it runs after the texture is
// bound and before the texture transform is set.
void DrawFixedFunctionScene(GfxDevice& device, const FixedFunctionScene& scene, unsigned texture,
                            const std::function<void()>& setCombiners);
// The reference colour (0..1 RGBA) at the centre of pixel (px, py).
std::array<float, 4> SceneReference(const FixedFunctionScene& scene, int px, int py);

using ScenePixelReader = std::function<void(int x, int y, unsigned char rgba[4])>;
// Every listed pixel read back is within 3 of the reference per channel.
void ExpectSceneMatchesReference(const FixedFunctionScene& scene, const std::vector<std::array<int, 2>>& probes,
                                 const ScenePixelReader& readPixel);
// Pixels spread over the whole quad.
const std::vector<std::array<int, 2>>& SceneProbes();
