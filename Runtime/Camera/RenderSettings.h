// RenderSettings: the current level's scene-wide rendering values (slot 18): fog, ambient light,
// the skybox material, halo and flare strength, the halo texture and the default spot cookie. It
// owns the level's LightManager and loads its values into the device's built-in parameters.
//
// Skybox: the component that gives one camera a skybox material of its own.
//
// Threads: main thread only (loading thread for the read).
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"

class Camera;
class Material;
class Texture2D;

class RenderSettings : public LevelGameManager
{
    ORVIK_DECLARE_OBJECT(RenderSettings, LevelGameManager)

    bool m_Fog; // then aligned
    ColorRGBAf m_FogColor;
    int m_FogMode; // 1 linear, 2 exponential, 3 exponential squared
    float m_FogDensity;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    ColorRGBAf m_AmbientLight;
    PPtr<Material> m_SkyboxMaterial;
    float m_HaloStrength;
    float m_FlareStrength;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    ORVIK_DECLARE_TRANSFER(RenderSettings)

public:
    RenderSettings(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    // Fog density and halo strength into [0, 1].
    void CheckConsistency() override;
    // Binds the attenuation ramp as _LightTextureB0, applies fog, binds the halo texture and
    // switches the fixed-function lights off.
    void AfterLoad(AfterLoadMode mode) override;

    void SetUseFog(bool fog);
    void SetFogMode(int mode);
    void SetFogColor(const ColorRGBAf& color);
    void SetFogDensity(float density);
    void SetFogStart(float start);
    void SetFogEnd(float end);
    void SetAmbientLight(const ColorRGBAf& color);
    // Both bring every light's halo and flare up to date.
    void SetHaloStrength(float strength);
    void SetFlareStrength(float strength);
    void SetSkyboxMaterial(Material* material);
    void SetSpotCookie(Texture2D* cookie);

    bool GetUseFog() const { return m_Fog; }
    int GetFogMode() const { return m_FogMode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetFogStart() const { return m_LinearFogStart; }
    float GetFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    Material* GetSkyboxMaterial() const;

    // The fog values into the built-in vectors and the global fog mode (0 while fog is off).
    void ApplyFog() const;
    // The device's ambient: m_AmbientLight halved (all four channels).
    void SetupAmbient() const;
    float CalcFogFactor(float distance) const;
    // m_SpotCookie, else the built-in "Soft.psd" (looked up once).
    Texture2D* GetSpotCookie();
    void SetupHaloTexture() const;
    // Every light's halo and flare records from its current values.
    static void UpdateAllLightHalosAndFlares();

    LightManager& GetLightManager() { return m_LightManager; }

protected:
    ~RenderSettings() override {}

private:
    LightManager m_LightManager;
    PPtr<Texture2D> m_DefaultSpotCookie;
    bool m_DefaultSpotCookieLooked;
};

RenderSettings& GetRenderSettings();
RenderSettings* GetRenderSettingsPtr();

class Skybox : public Behaviour
{
    ORVIK_DECLARE_OBJECT(Skybox, Behaviour)

    PPtr<Material> m_CustomSkybox;
    ORVIK_DECLARE_TRANSFER(Skybox)

public:
    Skybox(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

protected:
    ~Skybox() override {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// Draws the skybox of material for camera at the far end of the depth range: six faces with one
// pass each for a six-pass shader, else one far quad with pass 0.
void RenderSkybox(Material* material, const Camera& camera);
