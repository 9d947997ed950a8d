// Light: a spot, directional or point light. It keeps what the render loops and the device read
// per light (the world-to-light matrix, the texture bound as _LightTexture0, the light-kind
// keyword, the fixed-function light record) and holds an entry in the level's LightManager while
// it is enabled in an active game object.
//
// Threads: main thread only (loading thread for the read).
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"

class Texture;

// The lens-flare asset a light names; kept as read until lens flares are drawn.
struct FlareAssetTag
{
    static const char* GetClassStringStatic() { return "Flare"; }
};

struct ShadowSettings
{
    int m_Type; // 0: no shadows
    int m_Resolution;
    float m_Strength;
    int m_Projection;
    float m_Bias;
    float m_Softness;
    float m_SoftnessFade;

    ShadowSettings() { Reset(); }
    void Reset();
    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

enum LightRenderMode
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,    // always per pixel
    kLightRenderModeNotImportant = 2, // never per pixel, never the main light
};

enum LightmappingMode
{
    kLightmappingRealtimeOnly = 0,
    kLightmappingAuto = 1,
    kLightmappingBakedOnly = 2,
};

// The light kinds are the first five shader keywords, in this order.
enum LightKeywordKind
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
};

class Light : public Behaviour
{
    ORVIK_DECLARE_OBJECT(Light, Behaviour)

    int m_Type; // a LightType
    ColorRGBAf m_Color;
    float m_Intensity;
    float m_Range;
    float m_SpotAngle; // full cone, degrees
    float m_CookieSize;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo;
    bool m_ActuallyLightmapped; // then aligned
    PPtr<FlareAssetTag> m_Flare;
    int m_RenderMode; // a LightRenderMode
    BitField m_CullingMask;
    int m_Lightmapping; // a LightmappingMode
    ORVIK_DECLARE_TRANSFER(Light)

public:
    Light(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    // Drops a cookie of the wrong kind (a spot cookie that is not square with an error) and clamps
    // the numbers into their ranges.
    void CheckConsistency() override;
    void AfterLoad(AfterLoadMode mode) override;

    static void InitializeClass();
    static void CleanupClass() {}

    // Setters of the script API.
    void SetIntensity(float intensity); // clamped to [0, 8]
    void SetColor(const ColorRGBAf& color);
    void SetType(int type);
    void SetCookie(Texture* cookie);
    void SetShadows(int type);
    void SetRange(float range);
    void SetSpotAngle(float angle) { m_SpotAngle = angle; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    void SetLightmapping(int mode, bool actuallyLightmapped);

    int GetType() const { return m_Type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    float GetIntensity() const { return m_Intensity; }
    float GetRange() const { return m_Range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    float GetCookieSize() const { return m_CookieSize; }
    Texture* GetCookie() const;
    int GetCookieInstanceID() const { return m_Cookie.GetInstanceID(); }
    int GetShadows() const { return m_Shadows.m_Type; }
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    // Stored as given (scripts set strength, bias and softness one at a time).
    void SetShadowSettings(const ShadowSettings& shadows) { m_Shadows = shadows; }
    int GetFlareInstanceID() const { return m_Flare.GetInstanceID(); }
    int GetRenderMode() const { return m_RenderMode; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    // The lightmapping state: m_Lightmapping once the light was baked, else realtime only.
    int GetLightmappingForRender() const { return m_ActuallyLightmapped ? m_Lightmapping : kLightmappingRealtimeOnly; }

    // Derived data: the cookie or default texture, the matrix and keyword kinds, the cotangent.
    void UpdateDerivedData();
    int GetAttenuationTextureID() const { return m_AttenuationTexture; } // an instance ID, 0 for none
    int GetLightKind() const { return m_LightKind; }                  // a LightKeywordKind
    float GetSpotCotangent() const { return m_SpotCotangent; }
    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLightMatrix; }
    Vector3f GetWorldPosition() const;
    // The transform's direction of `local` (rotation only).
    Vector3f GetWorldDirection(const Vector3f& local) const;
    int GetManagerIndex() const { return m_ManagerIndex; }

    // The matrix loaded as _LightMatrix0; nothing is written for a directional light without a
    // cookie.
    void SetLightMatrix(Matrix4x4f& out) const;
    // _LightColor0 = colour · intensity · fade, and the attenuation texture as _LightTexture0.
    void SetPropsToShader(float fade) const;
    // Replaces the light-kind bits of the global keyword set.
    void SetLightKeyword() const;
    const VertexLightParams& GetVertexLightRecord();
    void SetupVertexLight(int index);

    // From the transform-changed message.
    void TransformChanged();

    // The halo and lens-flare records of an enabled light in an active game object: taken when
    // needed and brought up to date; released otherwise.
    void SetupHalo();
    void SetupFlare();
    void SetDrawHalo(bool draw);
    // A Flare asset (null: none).
    void SetFlare(Object* flare);
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }

protected:
    ~Light() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void RefreshWorldToLightMatrix();
    void UpdateMainLightIfAdded();
    bool IsEnabledAndActive() const;

    Matrix4x4f m_WorldToLightMatrix;
    float m_SpotCotangent;
    int m_AttenuationTexture;
    int m_LightMatrixKind;
    int m_LightKind;
    int m_ManagerIndex;
    VertexLightParams m_VertexLight;
    bool m_VertexLightValid;
    int m_HaloHandle = 0;   // 0: none
    int m_FlareHandle = -1; // -1: none
};
