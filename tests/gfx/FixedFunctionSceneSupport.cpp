// FixedFunctionSceneSupport: the shared fixed-function scenes and their CPU reference.
#include "tests/gfx/FixedFunctionSceneSupport.h"

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Corners in the order immediate quads give them: (x0,y0) (x0,y1) (x1,y1) (x1,y0).
const float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
// Indexed as row * 2 + column, so entry 0 covers u and v below 0.5 and entry 1 covers the upper
// half of u. SceneReference reads the table in the same order in which it is uploaded.
const unsigned char kTexels[4][4] = {{255, 40, 40, 255}, {40, 255, 40, 255}, {40, 40, 255, 255}, {250, 250, 60, 255}};
// Unit length, as transforms give it: the ES 2.0 shader takes the direction as it comes.
const float kLightDirection[3] = {-0.282216f, -0.188144f, -0.940721f};
const float kLightColor[4] = {0.8f, 0.7f, 0.6f, 1};
const float kAmbient[4] = {0.2f, 0.25f, 0.3f, 1};
const float kMatAmbient[4] = {0.5f, 0.5f, 0.5f, 1};
const float kMatDiffuse[4] = {0.6f, 0.5f, 0.4f, 1};
const float kMatEmission[4] = {0.1f, 0.05f, 0.0f, 1};
const float kFogColor[4] = {0.2f, 0.4f, 0.9f, 1};
// The fog factor is 1 at distance 1 and 0 at distance 4. The quad's corners lie about 2.29 and
// 2.69 from the eye, which gives factors near 0.57 and 0.44, so neither end of the clamp hides an
// error.
const float kFogStart = 1.0f;
const float kFogEnd = 4.0f;

// The world moves the quad right by 0.5 and the view back by 2, so eye distances differ across
// the quad; the projection maps the quad onto the whole target.
void SetSceneMatrices(GfxDevice& device)
{
    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(0.5f, 0, 0));
    view.SetTranslate(Vector3f(0, 0, -2));
    projection.SetIdentity();
    // Takes the world's shift of 0.5 out again: eye x runs from -0.5 to 1.5 and becomes -1 to 1 in
    // clip space.
    projection.Get(0, 3) = -0.5f;
    // Eye z is -2 across the quad, which an identity row would pass on as a clip z outside -1..1,
    // and the quad would be clipped away. A zero here puts it at depth 0 with w still 1.
    projection.Get(2, 2) = 0.0f;
    device.SetViewMatrix(view); // resets the world matrix
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
}

void SetNormals(FixedFunctionScene& scene, const float normals[4][3])
{
    for (int i = 0; i < 4; ++i)
        std::copy(normals[i], normals[i] + 3, scene.m_Normals[i]);
}

// The generated coordinates of the scenes below cover the texture as the flat scene's do: the
// explicit ones are mirrored, so a unit that ignored generation samples other texels.
void MirrorExplicitCoordinates(FixedFunctionScene& scene)
{
    // Coordinates (0, 1) become (1, 0), which falls in the diagonally opposite texel.
    for (int i = 0; i < 4; ++i)
        scene.m_UVs[i][0] = 1 - scene.m_UVs[i][0], scene.m_UVs[i][1] = 1 - scene.m_UVs[i][1];
}
} // namespace

// The other scenes start from this one and change what they need. The normals and coordinates have
// no default values in the struct, so a scene built without it would hold indeterminate numbers.
FixedFunctionScene FlatScene()
{
    FixedFunctionScene scene;
    scene.m_TextureMatrix.SetIdentity();
    for (int i = 0; i < 4; ++i)
    {
        scene.m_Normals[i][0] = 0, scene.m_Normals[i][1] = 0, scene.m_Normals[i][2] = 1;
        scene.m_UVs[i][0] = (kCorners[i][0] + 1) * 0.5f;
        scene.m_UVs[i][1] = (kCorners[i][1] + 1) * 0.5f;
    }
    return scene;
}

FixedFunctionScene LitTexturedFoggedScene()
{
    FixedFunctionScene scene = FlatScene();
    scene.m_Lit = true;
    scene.m_Fog = true;
    // The lengths differ as well as the directions (the first is about 1.12), so a device that
    // skipped normalisation would light the corners differently from the reference.
    const float normals[4][3] = {{-0.4f, -0.3f, 1}, {-0.2f, 0.5f, 1}, {0.6f, 0.4f, 1}, {0.3f, -0.5f, 1}};
    SetNormals(scene, normals);
    return scene;
}

FixedFunctionScene SphereMapScene()
{
    FixedFunctionScene scene = FlatScene();
    // Generation maps -0.6 to 0.2 and 0.6 to 0.8, so the coordinates stay inside the texture and
    // cross the texel border at 0.5 in the middle of the quad.
    const float normals[4][3] = {
        {-0.6f, -0.6f, 0.53f}, {-0.6f, 0.6f, 0.53f}, {0.6f, 0.6f, 0.53f}, {0.6f, -0.6f, 0.53f}};
    SetNormals(scene, normals);
    scene.m_TexGen = kTexGenSphereMap;
    MirrorExplicitCoordinates(scene);
    return scene;
}

FixedFunctionScene EyeLinearScene()
{
    FixedFunctionScene scene = FlatScene();
    scene.m_TexGen = kTexGenEyeLinear;
    MirrorExplicitCoordinates(scene);
    scene.m_Fog = true;
    scene.m_TextureMatrix.SetIdentity();
    // With eye x from -0.5 to 1.5, half of it plus 0.25 runs from 0 to 1. Eye y needs the offset
    // 0.5 instead, because the world matrix does not shift it.
    scene.m_TextureMatrix.Get(0, 0) = 0.5f;
    scene.m_TextureMatrix.Get(0, 3) = 0.25f;
    scene.m_TextureMatrix.Get(1, 1) = 0.5f;
    scene.m_TextureMatrix.Get(1, 3) = 0.5f;
    // The flag is kept apart from the matrix and passed to the device beside it, so whoever
    // changes the matrix must clear it too.
    scene.m_TextureMatrixIsIdentity = false;
    return scene;
}

unsigned UploadSceneTexture(GfxDevice& device)
{
    const unsigned texture = device.NewTextureID();
    unsigned char data[16];
    for (int i = 0; i < 4; ++i)
        std::copy(kTexels[i], kTexels[i] + 4, data + i * 4);
    device.UploadTexture2D(texture, kTexDim2D, data, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    return texture;
}

// Lighting and fog are set or switched off in both branches, so a scene does not inherit them from
// one drawn earlier on the same device. The matrices, material, light and fog values come from the
// constants that SceneReference also uses; a change to the set-up here needs the same change
// there.
void DrawFixedFunctionScene(GfxDevice& device, const FixedFunctionScene& scene, unsigned texture,
                            const std::function<void()>& setCombiners)
{
    SetSceneMatrices(device);
    const float clear[4] = {0, 0, 0, 1};
    device.Clear(kClearColor | kClearDepth, clear, 1.0f, 0);
    device.SetFixedFunctionLighting(scene.m_Lit, false, 0);
    if (scene.m_Lit)
    {
        device.SetMaterial(ColorRGBAf(kMatAmbient[0], kMatAmbient[1], kMatAmbient[2], 1),
                           ColorRGBAf(kMatDiffuse[0], kMatDiffuse[1], kMatDiffuse[2], 1), ColorRGBAf(0, 0, 0, 1),
                           ColorRGBAf(kMatEmission[0], kMatEmission[1], kMatEmission[2], 1), 0.5f);
        device.SetAmbient(kAmbient);
        // Fields that are not assigned below stay zero.
        VertexLightParams light = {};
        // For this directional light the position field carries the direction in which the light
        // travels, not the direction towards it. SceneReference negates the same vector.
        for (int i = 0; i < 3; ++i)
            light.m_Position[i] = kLightDirection[i];
        light.m_Color = ColorRGBAf(kLightColor[0], kLightColor[1], kLightColor[2], 1);
        light.m_SpotAngle = -1;
        light.m_Type = kLightDirectional;
        device.SetLight(0, light);
        device.DisableLights(1);
    }
    else
        device.DisableLights(0);
    if (scene.m_Fog)
    {
        FogParams fog;
        fog.m_Mode = kFogLinear;
        fog.m_Color = ColorRGBAf(kFogColor[0], kFogColor[1], kFogColor[2], 1);
        fog.m_Start = kFogStart;
        fog.m_End = kFogEnd;
        fog.m_Density = 0;
        device.EnableFog(fog);
    }
    else
        device.DisableFog();
    device.SetTexture(0, texture, kTexDim2D);
    // Nearest filtering and clamping match the reference, which picks a single texel and limits
    // its index to 0..1. Linear filtering would blend colours near the texel borders.
    device.SetTextureSampling(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
    setCombiners();
    device.SetTextureTransform(0, kTexDim2D, scene.m_TexGen, scene.m_TextureMatrixIsIdentity,
                               scene.m_TextureMatrix.GetPtr());
    // Through a vertex buffer, which feeds positions or normals to units that generate coordinates.
    float positions[4][3], normals[4][3], uvs[4][2];
    ColorRGBA32 colors[4];
    for (int i = 0; i < 4; ++i)
    {
        positions[i][0] = kCorners[i][0], positions[i][1] = kCorners[i][1], positions[i][2] = 0;
        std::copy(scene.m_Normals[i], scene.m_Normals[i] + 3, normals[i]);
        uvs[i][0] = scene.m_UVs[i][0], uvs[i][1] = scene.m_UVs[i][1];
        // White leaves the texel unchanged when the scene is unlit, as the reference's starting
        // colour of 1 does.
        colors[i] = ColorRGBA32(255, 255, 255, 255);
    }
    // Splits the quad along the diagonal from (-1, -1) to (1, 1), as the triangle table in
    // SceneReference does. The other diagonal would interpolate lit colours and fog differently
    // inside the quad.
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    VertexBufferData data;
    // The channels point into the local arrays, which therefore have to stay alive and filled
    // until the update calls below have run.
    data.m_Channels[kChannelVertex] = positions;
    data.m_Channels[kChannelNormal] = normals;
    data.m_Channels[kChannelColor] = colors;
    data.m_Channels[kChannelTexCoord0] = uvs;
    data.m_VertexCount = 4;
    data.m_IndexData = indices;
    data.m_IndexElementSize = 2;
    data.m_IndexCount = 6;
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(data);
    vbo->UpdateIndexData(data);
    ChannelAssigns channels;
    channels.Bind(kChannelVertex, kBindVertex);
    channels.Bind(kChannelNormal, kBindNormal);
    channels.Bind(kChannelColor, kBindColor);
    channels.Bind(kChannelTexCoord0, kBindTexCoord0);
    vbo->DrawVBO(channels, 0, 6, 0, 2, 0, 4, 0);
    device.DeleteVBO(vbo);
}

// Per-vertex outputs, then the pixel centre's triangle and its weights.
std::array<float, 4> SceneReference(const FixedFunctionScene& scene, int px, int py)
{
    float outputs[4][7]; // r g b a, fog factor, u v
    for (int i = 0; i < 4; ++i)
    {
        // Repeats the world and view translations of SetSceneMatrices by hand: corner 0 ends up at
        // (-0.5, -1, -2).
        const float eye[3] = {kCorners[i][0] + 0.5f, kCorners[i][1], -2.0f};
        const float* n = scene.m_Normals[i];
        const float nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const float normal[3] = {n[0] / nl, n[1] / nl, n[2] / nl};
        float color[4] = {1, 1, 1, 1};
        if (scene.m_Lit)
        {
            // The light shines along its direction: the direction to it is the opposite.
            const float ll =
                std::sqrt(kLightDirection[0] * kLightDirection[0] + kLightDirection[1] * kLightDirection[1] +
                          kLightDirection[2] * kLightDirection[2]);
            float ndotl = 0;
            for (int c = 0; c < 3; ++c)
                ndotl += normal[c] * -kLightDirection[c] / ll;
            // A corner facing away from the light gets no diffuse light instead of a negative
            // amount.
            ndotl = std::max(ndotl, 0.0f);
            // The clamp covers the diffuse term alone. With these constants the sum stays below 1
            // anyway: red at full light is 0.1 + 0.5 * 0.2 + 0.6 * 0.8 = 0.68.
            for (int c = 0; c < 3; ++c)
                color[c] = kMatEmission[c] + kMatAmbient[c] * kAmbient[c] +
                           std::min(std::max(ndotl * kMatDiffuse[c] * kLightColor[c], 0.0f), 1.0f);
            // Alpha comes from the diffuse material alone; light, ambient and emission do not add
            // to it.
            color[3] = kMatDiffuse[3];
        }
        // For corner 0 the depth is 2 and the radial distance about 2.29, so the two kinds of fog
        // give visibly different factors.
        const float distance =
            scene.m_FogByEyeDepth ? std::fabs(eye[2]) : std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
        const float fog = std::min(std::max((kFogEnd - distance) / (kFogEnd - kFogStart), 0.0f), 1.0f);
        float uv[2] = {scene.m_UVs[i][0], scene.m_UVs[i][1]};
        if (scene.m_TexGen == kTexGenSphereMap)
        {
            // Eye-space normal (the view only translates), scaled and offset into 0..1.
            uv[0] = 0.5f * normal[0] * nl + 0.5f;
            // Multiplying by nl undoes the normalisation, so the normal's own length counts,
            // unlike in the lighting above.
            uv[1] = 0.5f * normal[1] * nl + 0.5f;
        }
        else if (scene.m_TexGen == kTexGenEyeLinear)
        {
            // Corner 0 of the eye-linear scene gives u = 0.5 * -0.5 + 0.25 = 0 and v = 0.5 * -1 +
            // 0.5 = 0.
            const Matrix4x4f& m = scene.m_TextureMatrix;
            uv[0] = m.Get(0, 0) * eye[0] + m.Get(0, 1) * eye[1] + m.Get(0, 2) * eye[2] + m.Get(0, 3);
            uv[1] = m.Get(1, 0) * eye[0] + m.Get(1, 1) * eye[1] + m.Get(1, 2) * eye[2] + m.Get(1, 3);
        }
        std::copy(color, color + 4, outputs[i]);
        // The clamped factor is interpolated across the triangle, not the distance, so fog varies
        // linearly between corners.
        outputs[i][4] = fog;
        outputs[i][5] = uv[0];
        outputs[i][6] = uv[1];
    }
    // Samples at the pixel centre: px = 5 gives 5.5 / 64 * 2 - 1, about -0.828. Row 0 lies next to
    // y = -1, so a pixel reader must count rows from that edge.
    const float x = (px + 0.5f) / kSceneSize * 2 - 1;
    const float y = (py + 0.5f) / kSceneSize * 2 - 1;
    // Triangles (0, 1, 2) and (0, 2, 3); both are right triangles over the square.
    const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
    // Pixels with y >= x fall in the first triangle: (20, 40) does and (44, 22) does not. A pixel
    // on the diagonal, such as (5, 5), may use either, because both triangles interpolate the same
    // two corners there.
    const int t = (y - -1) >= (x - -1) ? 0 : 1;
    const float* a = kCorners[tri[t][0]];
    const float* b = kCorners[tri[t][1]];
    const float* c = kCorners[tri[t][2]];
    // Barycentric weights. The determinant is -4 for both triangles, so the divisions are always
    // defined, and since w is 1 at all corners no perspective correction is needed.
    const float det = (b[1] - c[1]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[1] - c[1]);
    const float wa = ((b[1] - c[1]) * (x - c[0]) + (c[0] - b[0]) * (y - c[1])) / det;
    const float wb = ((c[1] - a[1]) * (x - c[0]) + (a[0] - c[0]) * (y - c[1])) / det;
    const float wc = 1 - wa - wb;
    float v[7];
    for (int k = 0; k < 7; ++k)
        v[k] = wa * outputs[tri[t][0]][k] + wb * outputs[tri[t][1]][k] + wc * outputs[tri[t][2]][k];
    // A coordinate of 0.49 selects texel 0 and 0.5 selects texel 1; a coordinate of exactly 1
    // would give 2 and is clamped back to 1.
    const int tx = std::min(std::max(static_cast<int>(std::floor(v[5] * 2)), 0), 1);
    const int ty = std::min(std::max(static_cast<int>(std::floor(v[6] * 2)), 0), 1);
    const unsigned char* texel = kTexels[ty * 2 + tx];
    std::array<float, 4> result;
    for (int k = 0; k < 4; ++k)
        result[k] = std::min(std::max(texel[k] / 255.0f * v[k], 0.0f), 1.0f);
    // A factor of 1 keeps the colour and 0 replaces it with the fog colour. Alpha is left out of
    // the mix.
    if (scene.m_Fog)
        for (int k = 0; k < 3; ++k)
            result[k] = kFogColor[k] + (result[k] - kFogColor[k]) * v[4];
    return result;
}

void ExpectSceneMatchesReference(const FixedFunctionScene& scene, const std::vector<std::array<int, 2>>& probes,
                                 const ScenePixelReader& readPixel)
{
    for (const auto& p : probes)
    {
        // Starts at zero so that a reader that writes nothing fails on alpha, which is 255 in the
        // reference for these textures and materials.
        unsigned char rgba[4] = {};
        readPixel(p[0], p[1], rgba);
        const std::array<float, 4> expected = SceneReference(scene, p[0], p[1]);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(rgba[k], expected[k] * 255.0f, 3.0f) << "pixel (" << p[0] << ", " << p[1] << ") channel " << k;
    }
}

const std::vector<std::array<int, 2>>& SceneProbes()
{
    // The probes reach all four texels and both triangles. They keep off columns and rows 31 and
    // 32, where the texels meet and rounding could decide which one is sampled.
    static const std::vector<std::array<int, 2>> kProbes = {{5, 5},   {58, 6},  {7, 57},  {60, 60},
                                                            {20, 40}, {44, 22}, {30, 34}, {40, 50}};
    return kProbes;
}
