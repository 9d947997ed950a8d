// RenderSettings and Skybox: fields, transfer, fog and ambient, the skybox drawing. Main thread.
#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/Library/ShaderState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps the scene's fog, ambient, halo and flare values, feeds them to the graphics device and the
// lights, and draws skyboxes. Each fog setter stores its value and calls ApplyFog, which reloads
// the whole fog state from the fields; AfterLoad ends in the same path. Halo and flare strength go
// out through a walk over the lights, and ambient when SetupAmbient is called. RenderSkybox uses
// none of these fields: it takes its material as an argument and borrows the device matrices while
// it draws.
ORVIK_IMPLEMENT_CLASS(RenderSettings);
ORVIK_IMPLEMENT_CLASS(Skybox);

namespace
{
} // namespace

RenderSettings::RenderSettings(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Fog(false), m_FogColor(0.5f, 0.5f, 0.5f, 1.0f), m_FogMode(3), m_FogDensity(0.01f),
      m_LinearFogStart(0.0f), m_LinearFogEnd(300.0f), m_AmbientLight(0.2f, 0.2f, 0.2f, 1.0f), m_HaloStrength(0.5f),
      m_FlareStrength(1.0f), m_DefaultSpotCookieLooked(false)
{
}

template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", kMetaFlagSetting);
    // The bool leaves the stream unaligned, so it is padded here, before the colour; reading and
    // writing share this template and so agree on the gap.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kMetaFlagSetting);
    transfer.Transfer(m_FogMode, "m_FogMode", kMetaFlagSetting);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kMetaFlagSetting);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kMetaFlagSetting);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kMetaFlagSetting);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", kMetaFlagSetting);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kMetaFlagSetting);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
}
ORVIK_IMPLEMENT_TRANSFER(RenderSettings);

void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = 3;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_SkyboxMaterial = PPtr<Material>();
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_HaloTexture = PPtr<Texture2D>();
    m_SpotCookie = PPtr<Texture2D>();
}

// Limits with max first, then min: -0.2 becomes 0 and 1.7 becomes 1. The setters store what they
// are given, without this clamp.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::min(std::max(m_FogDensity, 0.0f), 1.0f);
    m_HaloStrength = std::min(std::max(m_HaloStrength, 0.0f), 1.0f);
}

void RenderSettings::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Placed above the device check, so the lights are refreshed even without a graphics device; a
    // load from file skips this step.
    if (!(mode & kAfterLoadFromFile))
        UpdateAllLightHalosAndFlares();
    if (!IsGfxDevice())
        return;
    const ShaderPropertyName s_LightTextureB0("_LightTextureB0");
    if (Texture2D* attenuation = GetAttenuationTexture())
        SetGlobalTextureProperty(attenuation, s_LightTextureB0);
    ApplyFog();
    SetupHaloTexture();
    GetGfxDevice().DisableLights(0);
}

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = strength;
    UpdateAllLightHalosAndFlares();
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    UpdateAllLightHalosAndFlares();
}

// The search by class ID is what makes the static_cast valid. Each call visits every light found,
// so the cost of one strength change grows with their number.
void RenderSettings::UpdateAllLightHalosAndFlares()
{
    std::vector<Object*> lights;
    Object::FindObjectsOfClass(kClassIDLight, &lights);
    for (Object* object : lights)
    {
        Light* light = static_cast<Light*>(object);
        light->SetupHalo();
        light->SetupFlare();
    }
}

void RenderSettings::ApplyFog() const
{
    static const int s_Start = BuiltinVectorParamIndex("orvik_FogStart");
    static const int s_End = BuiltinVectorParamIndex("orvik_FogEnd");
    static const int s_Density = BuiltinVectorParamIndex("orvik_FogDensity");
    static const int s_Color = BuiltinVectorParamIndex("orvik_FogColor");
    if (IsGfxDevice())
    {
        BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParams();
        params.SetVector(s_Start, m_LinearFogStart, m_LinearFogStart, m_LinearFogStart, m_LinearFogStart);
        params.SetVector(s_End, m_LinearFogEnd, m_LinearFogEnd, m_LinearFogEnd, m_LinearFogEnd);
        params.SetVector(s_Density, m_FogDensity, m_FogDensity, m_FogDensity, m_FogDensity);
        params.SetVector(s_Color, m_FogColor.r, m_FogColor.g, m_FogColor.b, m_FogColor.a);
    }
    // Outside the device check, so the mode is set even without a device. Switching fog off sends
    // 0 but leaves m_FogMode alone: with mode 3, off sends 0 and on again sends 3.
    ShaderLang::SetGlobalFogMode(m_Fog ? m_FogMode : 0);
}

// The default 0.2 per colour channel and 1.0 alpha reach the device as 0.1 and 0.5. Needs a
// device, since nothing here checks for one.
void RenderSettings::SetupAmbient() const
{
    const float ambient[4] = {m_AmbientLight.r * 0.5f, m_AmbientLight.g * 0.5f, m_AmbientLight.b * 0.5f,
                              m_AmbientLight.a * 0.5f};
    GetGfxDevice().SetAmbient(ambient);
}

// Follows the exponential-squared curve from density alone; m_FogMode and the linear range take no
// part. With density 0.01, distance 100 gives x = 1 and a factor of about 0.63, distance 200 gives
// x = 2 and about 0.98.
float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    const float x = m_FogDensity * distance;
    return 1.0f - std::exp(-(x * x));
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

void RenderSettings::SetFogMode(int mode)
{
    m_FogMode = mode;
    ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFog();
}

void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    ApplyFog();
}

void RenderSettings::SetFogStart(float start)
{
    m_LinearFogStart = start;
    ApplyFog();
}

void RenderSettings::SetFogEnd(float end)
{
    m_LinearFogEnd = end;
    ApplyFog();
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientLight = color;
    ApplyFog();
}

void RenderSettings::SetSkyboxMaterial(Material* material)
{
    m_SkyboxMaterial = material;
}

void RenderSettings::SetSpotCookie(Texture2D* cookie)
{
    m_SpotCookie = cookie;
}

Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial;
}

Texture2D* RenderSettings::GetSpotCookie()
{
    if (Texture2D* cookie = m_SpotCookie)
        return cookie;
    if (!m_DefaultSpotCookieLooked)
    {
        // Set before the lookup, so a lookup that finds nothing is not repeated; later calls then
        // return null.
        m_DefaultSpotCookieLooked = true;
        m_DefaultSpotCookie = static_cast<Texture2D*>(
            GetBuiltinResourceManager().GetResource(kClassIDTexture2D, "Soft.psd"));
    }
    return m_DefaultSpotCookie;
}

void RenderSettings::SetupHaloTexture() const
{
    Texture2D* halo = m_HaloTexture;
    if (halo == nullptr)
        halo = GetHaloTexture();
    if (halo)
        SetBuiltinTexture("_HaloFalloff", *halo);
}

RenderSettings* GetRenderSettingsPtr()
{
    return static_cast<RenderSettings*>(GetManagerPtrFromContext(ManagerContext::kRenderSettings));
}

RenderSettings& GetRenderSettings()
{
    return *GetRenderSettingsPtr();
}

Skybox::Skybox(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
}

template <class TransferFunction> void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", kMetaFlagSetting);
}
ORVIK_IMPLEMENT_TRANSFER(Skybox);

void Skybox::Reset()
{
    Super::Reset();
    m_CustomSkybox = PPtr<Material>();
}

Material* Skybox::GetMaterial() const
{
    return m_CustomSkybox;
}

void Skybox::SetMaterial(Material* material)
{
    m_CustomSkybox = material;
}

namespace
{
// Copied byte for byte into the vertex chunk, so the five floats must keep the order that
// kSkyboxChannels announces, with no field added between them.
struct SkyboxVertex
{
    float x, y, z, u, v;
};

// Four vertices per face, faces +z, -z, +x, -x, +y, -y.
const SkyboxVertex kSkyboxVertices[24] = {
    {-1, 1, 1, 0, 1},  {1, 1, 1, 1, 1},   {1, -1, 1, 1, 0},   {-1, -1, 1, 0, 0},
    {1, 1, -1, 0, 1},  {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0},
    {1, 1, 1, 0, 1},   {1, 1, -1, 1, 1},  {1, -1, -1, 1, 0},  {1, -1, 1, 0, 0},
    {-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1},  {-1, -1, 1, 1, 0},  {-1, -1, -1, 0, 0},
    {-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1},  {1, 1, 1, 1, 0},    {-1, 1, 1, 0, 0},
    {-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1},  {1, -1, -1, 1, 0},  {-1, -1, -1, 0, 0},
};
const unsigned kSkyboxChannels = 1u | 8u; // position, uv0
// The face in front of the camera when the view matrix is identity, because view space looks down
// -z.
const int kSkyboxFaceMinusZ = 1;

// Fills a four-vertex chunk with one face, releases it, then draws it with the given pass. If no
// chunk can be had the face is left out; if the pass yields no channels, the filled chunk is not
// drawn.
void DrawSkyboxFace(Material& material, Shader* shader, int face, int pass)
{
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kSkyboxChannels, 4, 0, kDynamicQuads, &vertices, &indices))
        return;
    std::memcpy(vertices, &kSkyboxVertices[face * 4], sizeof(SkyboxVertex) * 4);
    vbo.ReleaseChunk(4, 0);
    if (const ChannelAssigns* channels = material.SetPassWithShader(pass, shader, 0))
        vbo.DrawChunk(*channels, 2);
}
} // namespace

void RenderSkybox(Material* material, const Camera& camera)
{
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    GfxDevice& device = GetGfxDevice();
    DeviceMatricesState saved;
    // Both branches below overwrite device matrices, so any return added after this line must
    // restore them first.
    SaveDeviceMatrices(saved);

    const float nearPlane = camera.GetNear() * 0.01f;
    const float distance = camera.GetFar() * 10.0f;
    Matrix4x4f projection;
    // An orthographic camera starts from identity. With w taken from depth below, a face as wide
    // as it is far away then spans about -1 to 1.
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        projection = camera.GetImplicitProjectionMatrix(nearPlane);
    // Everything at the far end of the depth range, never clipped by the far plane.
    projection.Get(2, 2) = -0.999999f;
    // For a perspective matrix, clip w becomes the distance d in front of the camera, and depth
    // works out as 0.999999 - 1.999999 * nearPlane / d. That is -1 at the near plane and stays
    // below 1 however large d gets: nearPlane 0.003 and d 10000 give about 0.9999984.
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = -1.999999f * nearPlane;

    ShaderLang::IntShader* parsed = shader ? shader->GetShaderLangShader() : nullptr;
    // The order of the tests keeps GetSubShader(0) from being reached without a subshader. Only
    // exactly six valid passes select the cube; five or seven get the single quad.
    const bool sixPasses =
        parsed && !parsed->GetSubShaders().empty() && parsed->GetSubShader(0).GetValidPassCount() == 6;
    Matrix4x4f world;
    if (sixPasses)
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(distance, distance, distance));
        Matrix4x4f translate;
        translate.SetTranslate(camera.GetPosition());
        // Scales first, then moves, which keeps the cube centred on the camera. With the camera at
        // x = 5 and distance 10000, a corner at x = 1 lands at 10005.
        MultiplyMatrices4x4(&world, translate, scale);
        device.SetWorldMatrix(world);
        device.SetProjectionMatrix(projection);
        // Face and pass share one number, so the shader's passes must follow the face order of
        // kSkyboxVertices. The view matrix is the one already on the device.
        for (int face = 0; face < 6; ++face)
            DrawSkyboxFace(*material, shader, face, face);
    }
    else
    {
        device.SetProjectionMatrix(projection);
        Matrix4x4f identity;
        identity.SetIdentity();
        // An identity view pins the quad in front of the camera, whichever way the camera stands
        // or turns.
        device.SetViewMatrix(identity);
        world.SetScale(Vector3f(distance, distance, distance));
        device.SetWorldMatrix(world);
        DrawSkyboxFace(*material, shader, kSkyboxFaceMinusZ, 0);
    }
    RestoreDeviceMatrices(saved);
}
