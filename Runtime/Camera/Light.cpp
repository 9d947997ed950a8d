// Light: fields, transfer, derived data, shader and device set-up, registration. Main thread.
#include "Runtime/Camera/Light.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"
#include "External/shaderlang/ShaderKeywords.h"

#include <algorithm>
#include <cmath>

ORVIK_IMPLEMENT_CLASS_CALLBACKS(Light, &Light::InitializeClass, &Light::CleanupClass);
ORVIK_IMPLEMENT_CLASS(Light);

namespace
{
const float kDegToRad = 0.0174532925f;

uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::min(std::max(value, 0.0f), 1.0f) * 255.0f + 0.5f);
}

void HandleLightTransformChanged(Object* receiver, int, const MessageData&)
{
    static_cast<Light*>(receiver)->TransformChanged();
}
} // namespace

// The bias, softness and fade set here lie inside the ranges that Light::CheckConsistency
// enforces, so a reset light is not altered by that check.
void ShadowSettings::Reset()
{
    m_Type = 0;
    m_Resolution = -1;
    m_Strength = 1.0f;
    m_Projection = 1;
    m_Bias = 0.05f;
    m_Softness = 4.0f;
    m_SoftnessFade = 1.0f;
}

template <class TransferFunction> void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", kMetaFlagSetting);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Projection, "m_Projection");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_Softness, "m_Softness");
    transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
}

// The initialisers cover run-time state that Reset leaves alone. Matrix kind 1 and the point
// keyword match the point type that Reset sets, so the derived fields agree with the type before
// UpdateDerivedData has run.
Light::Light(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_SpotCotangent(1.0f), m_AttenuationTexture(0), m_LightMatrixKind(1),
      m_LightKind(kLightKeywordPoint), m_ManagerIndex(-1), m_VertexLight(), m_VertexLightValid(false)
{
    m_WorldToLightMatrix.SetIdentity();
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    Reset();
}

Light::~Light()
{
}

// Only the authored settings are transferred. The spot cotangent, matrix kind, keyword and manager
// index are left out; AfterLoad and AddToManager establish them again.
template <class TransferFunction> void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", kMetaFlagSetting);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagSetting);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", kMetaFlagSetting);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kMetaFlagSetting);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kMetaFlagSetting);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
    // Pads the stream after the flags so that m_Flare starts aligned. Moving a field across this
    // point changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}
ORVIK_IMPLEMENT_TRANSFER(Light);

void Light::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDLight, kOnTransformChanged, &HandleLightTransformChanged,
                                       kMessageParameterInt);
}

void Light::Reset()
{
    Super::Reset();
    m_Type = kLightPoint;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows.Reset();
    m_Cookie = PPtr<Texture>();
    m_DrawHalo = false;
    m_ActuallyLightmapped = false;
    m_Flare = PPtr<FlareAssetTag>();
    m_RenderMode = kLightRenderModeAuto;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Lightmapping = kLightmappingAuto;
    // Keeps the cotangent in step with the angle just set: 30 degrees gives 1 / tan(15 degrees),
    // about 3.73. The other derived fields wait for UpdateDerivedData.
    m_SpotCotangent = 1.0f / std::tan(m_SpotAngle * kDegToRad * 0.5f);
    m_VertexLightValid = false;
}

// Brings the fields into the ranges the rest of the class computes with, and drops a cookie that
// does not suit the light type.
void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = m_Cookie)
    {
        const bool isCube = cookie->IsDerivedFrom(kClassIDCubemap);
        // Point lights need a cubemap and other types must not have one, so one comparison covers
        // both cases: a point light with a 2D texture and a spot light with a cubemap both lose
        // their cookie.
        if ((m_Type == kLightPoint) != isCube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            m_Cookie = PPtr<Texture>();
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
        }
    }
    m_Range = std::max(m_Range, 0.0f);
    // The limits keep the half angle between 0.5 and 89.5 degrees, where the tangent is finite and
    // not zero, so the cotangent can be computed.
    m_SpotAngle = std::min(std::max(m_SpotAngle, 1.0f), 179.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::min(std::max(m_Shadows.m_Bias, 0.0f), 10.0f);
    m_Shadows.m_Softness = std::min(std::max(m_Shadows.m_Softness, 1.0f), 8.0f);
    m_Shadows.m_SoftnessFade = std::min(std::max(m_Shadows.m_SoftnessFade, 0.1f), 5.0f);
}

void Light::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // After a load from file this step is skipped, and AddToManager refreshes the matrix itself
    // when the light registers. For other loads a registered light is updated in place.
    if (!(mode & kAfterLoadFromFile) && GetEnabled() && IsActive())
    {
        // The matrix comes first, so that the manager is not handed the light with an outdated
        // one.
        RefreshWorldToLightMatrix();
        if (m_ManagerIndex >= 0)
        {
            if (LightManager* manager = GetLightManagerPtr())
            {
                manager->UpdateLight(*this, m_ManagerIndex);
                manager->UpdateMainLight(*this);
            }
        }
    }
    // The load may have changed fields that the cached vertex record was built from.
    m_VertexLightValid = false;
    UpdateDerivedData();
}

// Registers the light and sets up its halo and flare. Without a light manager the index stays as
// it was, but the halo and flare are still set up, as they belong to other managers.
void Light::AddToManager()
{
    LightManager* manager = GetLightManagerPtr();
    RefreshWorldToLightMatrix();
    if (manager)
        m_ManagerIndex = manager->AddLight(*this);
    SetupHalo();
    SetupFlare();
}

// Gives back what the light holds in the three managers. Each handle returns to its own empty
// value, -1 for the index and the flare but 0 for the halo, even if the manager is already gone,
// so a second call does nothing.
void Light::RemoveFromManager()
{
    if (m_ManagerIndex >= 0)
    {
        if (LightManager* manager = GetLightManagerPtr())
            manager->RemoveLight(*this, m_ManagerIndex);
        m_ManagerIndex = -1;
    }
    if (m_HaloHandle != 0)
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->RemoveHalo(m_HaloHandle);
    m_HaloHandle = 0;
    if (m_FlareHandle != -1)
        GetFlareManager().DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

// A true result also guarantees a game object, which SetupHalo and SetupFlare rely on when they
// read the layer without a null check.
bool Light::IsEnabledAndActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return GetEnabled() && gameObject && gameObject->IsActive();
}

// Brings the halo in line with the current fields: creates or updates it while it is wanted and
// the light is active, and removes it otherwise. It can therefore be called after any change.
void Light::SetupHalo()
{
    HaloManager* halos = GetHaloManagerPtr();
    if (m_DrawHalo && IsEnabledAndActive() && halos)
    {
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        // AddHalo can fail with 0; the next call then tries again.
        if (m_HaloHandle == 0)
            return;
        RenderSettings* settings = GetRenderSettingsPtr();
        const float strength = settings ? settings->GetHaloStrength() : 0.5f;
        // The colour's alpha scales all channels, and the alpha byte once more. With strength 0.5,
        // intensity 1, red 1 and alpha 0.5 the factor is 0.25, giving a red byte of 64 and an
        // alpha byte of 32.
        const float factor = strength * m_Intensity * m_Color.a;
        const ColorRGBA32 color(ToByte(m_Color.r * factor), ToByte(m_Color.g * factor), ToByte(m_Color.b * factor),
                                ToByte(m_Color.a * factor));
        const int layer = GetGameObjectPtr()->GetLayer();
        // The halo's size follows the range: strength 0.5 and range 10 give 5.
        halos->UpdateHalo(m_HaloHandle, GetWorldPosition(), color, strength * m_Range, layer < 32 ? 1u << layer : 0u);
        return;
    }
    if (m_HaloHandle != 0 && halos)
        halos->RemoveHalo(m_HaloHandle);
    m_HaloHandle = 0;
}

// Works like SetupHalo for the flare: creates, updates or deletes the entry as the current state
// demands.
void Light::SetupFlare()
{
    // The field is typed by a tag class, so the object is looked up by its ID and cast. If that
    // yields no Flare, the light is treated as having none and any held entry is deleted.
    Flare* flare = ObjectDynamicCast<Flare>(DereferenceInstanceId(m_Flare.GetInstanceID()));
    if (flare && IsEnabledAndActive())
    {
        FlareManager& manager = GetFlareManager();
        if (m_FlareHandle == -1)
            m_FlareHandle = manager.AddFlare();
        RenderSettings* settings = GetRenderSettingsPtr();
        const bool directional = m_Type == kLightDirectional;
        // A directional light has no meaningful position, so its world forward direction is passed
        // in that argument, together with the directional flag.
        const Vector3f position = directional ? GetWorldDirection(Vector3f(0.0f, 0.0f, 1.0f)) : GetWorldPosition();
        const ColorRGBAf color(m_Color.r * m_Intensity, m_Color.g * m_Intensity, m_Color.b * m_Intensity,
                               m_Color.a * m_Intensity);
        const int layer = GetGameObjectPtr()->GetLayer();
        manager.UpdateFlare(m_FlareHandle, flare, position, directional, settings ? settings->GetFlareStrength() : 1.0f,
                            color, layer < 32 ? 1u << layer : 0u, kFlareDefaultIgnoreLayers);
        return;
    }
    if (m_FlareHandle != -1)
        GetFlareManager().DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::SetDrawHalo(bool draw)
{
    m_DrawHalo = draw;
    SetupHalo();
}

// Passing null stores ID 0, and SetupFlare then deletes the entry. On an inactive light only the
// ID is stored; AddToManager picks it up when the light registers.
void Light::SetFlare(Object* flare)
{
    const int id = flare ? flare->GetInstanceID() : 0;
    if (id == m_Flare.GetInstanceID())
        return;
    m_Flare.SetInstanceID(id);
    if (IsEnabledAndActive())
        SetupFlare();
}

void Light::TransformChanged()
{
    if (IsAddedToManager())
    {
        // The world-to-light matrix must be current before the manager updates its entry. An
        // unregistered light can skip this, since AddToManager refreshes the matrix.
        RefreshWorldToLightMatrix();
        if (m_ManagerIndex >= 0)
            if (LightManager* manager = GetLightManagerPtr())
                manager->UpdateLight(*this, m_ManagerIndex);
        UpdateDerivedData();
    }
    // Cleared for unregistered lights too, because the vertex record holds a world position and
    // direction and can be requested without registration.
    m_VertexLightValid = false;
}

// Takes the transform's matrix without scale, so scaling the game object does not change the
// light's reach; SetLightMatrix applies the range separately.
void Light::RefreshWorldToLightMatrix()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? GetTransformOf(*gameObject) : nullptr;
    if (transform)
        m_WorldToLightMatrix = transform->GetWorldToLocalMatrixNoScale();
    else
        m_WorldToLightMatrix.SetIdentity();
}

Vector3f Light::GetWorldPosition() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? GetTransformOf(*gameObject) : nullptr;
    return transform ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// Without a transform the local vector is returned unchanged, as if the light were unrotated.
Vector3f Light::GetWorldDirection(const Vector3f& local) const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? GetTransformOf(*gameObject) : nullptr;
    return transform ? transform->TransformDirection(local) : local;
}

void Light::UpdateMainLightIfAdded()
{
    if (m_ManagerIndex >= 0)
        if (LightManager* manager = GetLightManagerPtr())
            manager->UpdateMainLight(*this);
}

void Light::SetIntensity(float intensity)
{
    // Limits the intensity to 0..8, so 12 is stored as 8. The derived data is brought up to date
    // before the main light is evaluated again.
    m_Intensity = std::min(std::max(intensity, 0.0f), 8.0f);
    m_VertexLightValid = false;
    UpdateDerivedData();
    UpdateMainLightIfAdded();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    m_VertexLightValid = false;
    UpdateDerivedData();
    UpdateMainLightIfAdded();
}

void Light::SetType(int type)
{
    m_Type = type;
    m_VertexLightValid = false;
    UpdateDerivedData();
    UpdateMainLightIfAdded();
}

void Light::SetCookie(Texture* cookie)
{
    if (m_Cookie.GetInstanceID() == (cookie ? cookie->GetInstanceID() : 0))
        return;
    m_Cookie = cookie;
    // The check may drop the new cookie again if it does not suit the light type, so it has to run
    // before UpdateDerivedData chooses texture and keyword from m_Cookie.
    CheckConsistency();
    UpdateDerivedData();
}

void Light::SetShadows(int type)
{
    m_Shadows.m_Type = type;
    UpdateMainLightIfAdded();
}

// Updates the light's own manager entry rather than only the main light choice. UpdateDerivedData
// then resizes the halo, whose size depends on the range.
void Light::SetRange(float range)
{
    m_Range = range;
    m_VertexLightValid = false;
    if (m_ManagerIndex >= 0)
        if (LightManager* manager = GetLightManagerPtr())
            manager->UpdateLight(*this, m_ManagerIndex);
    UpdateDerivedData();
}

void Light::SetLightmapping(int mode, bool actuallyLightmapped)
{
    m_Lightmapping = mode;
    m_ActuallyLightmapped = actuallyLightmapped;
    UpdateMainLightIfAdded();
}

// Chooses the texture, matrix kind and keyword that SetLightMatrix, SetPropsToShader and
// SetLightKeyword use later, then refreshes the halo and flare. Call it after changing a field
// that any of these depend on.
void Light::UpdateDerivedData()
{
    // A cookie counts only if its ID still resolves to a texture; otherwise the light falls back
    // as if none had been assigned.
    const int cookie = m_Cookie.GetInstanceID() != 0 && static_cast<Texture*>(m_Cookie) ? m_Cookie.GetInstanceID() : 0;
    switch (m_Type)
    {
    case kLightDirectional:
        m_AttenuationTexture = cookie;
        // These numbers select the branch in SetLightMatrix: 2 maps a directional cookie, 3 needs
        // no matrix. Point lights use 1 and spot lights 0.
        m_LightMatrixKind = cookie ? 2 : 3;
        m_LightKind = cookie ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kLightPoint:
    {
        Texture2D* attenuation = GetAttenuationTexture();
        m_AttenuationTexture = cookie ? cookie : (attenuation ? attenuation->GetInstanceID() : 0);
        m_LightMatrixKind = 1;
        m_LightKind = cookie ? kLightKeywordPointCookie : kLightKeywordPoint;
        break;
    }
    case kLightSpot:
    {
        // The light's own cookie wins, then the spot cookie of the render settings; if neither
        // exists the ID stays 0 and SetPropsToShader binds no texture.
        int texture = cookie;
        if (texture == 0)
            if (RenderSettings* settings = GetRenderSettingsPtr())
                if (Texture* spotCookie = settings->GetSpotCookie())
                    texture = spotCookie->GetInstanceID();
        m_AttenuationTexture = texture;
        m_LightMatrixKind = 0;
        m_LightKind = kLightKeywordSpot;
        break;
    }
    // An unknown type keeps the texture, matrix kind and keyword of the previous one.
    default:
        break;
    }
    m_SpotCotangent = 1.0f / std::tan(m_SpotAngle * kDegToRad * 0.5f);
    SetupHalo();
    SetupFlare();
}

// Builds the world-to-light-texture matrix for the kind chosen by UpdateDerivedData. For kind 3,
// out is left as the caller passed it.
void Light::SetLightMatrix(Matrix4x4f& out) const
{
    // A range of 0 gives a scale of 0 instead of a division by zero.
    const float inverseRange = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    Matrix4x4f scale;
    switch (m_LightMatrixKind)
    {
    case 0:
    {
        Matrix4x4f projection;
        projection.SetIdentity();
        // Makes w equal to 2 * z * tan(half angle), so after the divide the cone's edge lies at
        // 0.5 from the axis. With a 90 degree spot the cotangent is 1 and w is 2z; an edge point
        // with x = z gives x / w = 0.5.
        projection.Get(3, 2) = 2.0f / m_SpotCotangent;
        projection.Get(3, 3) = 0.0f;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        Matrix4x4f scaled;
        MultiplyMatrices4x4(&scaled, scale, m_WorldToLightMatrix);
        MultiplyMatrices4x4(&out, projection, scaled);
        break;
    }
    case 1:
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        MultiplyMatrices4x4(&out, scale, m_WorldToLightMatrix);
        break;
    case 2:
    {
        const float inverseSize = m_CookieSize > 0.0f ? 1.0f / m_CookieSize : 0.0f;
        // Maps one cookie tile around the light's axis to 0..1: with size 10, x = -5 gives 0 and x
        // = 5 gives 1 after the shift by 0.5. Depth is scaled to 0, as the pattern does not change
        // along the light.
        scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        Matrix4x4f scaled;
        MultiplyMatrices4x4(&scaled, scale, m_WorldToLightMatrix);
        MultiplyMatrices4x4(&out, translate, scaled);
        break;
    }
    default:
        break;
    }
}

void Light::SetPropsToShader(float fade) const
{
    // The parameter index is looked up once and kept for later calls.
    static const int s_LightColor = BuiltinVectorParamIndex("_LightColor0");
    const float k = m_Intensity * fade;
    GetGfxDevice().GetBuiltinParams().SetVector(s_LightColor, m_Color.r * k, m_Color.g * k, m_Color.b * k,
                                                m_Color.a * k);
    if (m_AttenuationTexture != 0)
    {
        const ShaderPropertyName s_LightTexture("_LightTexture0");
        // The stored ID may no longer resolve to a texture, in which case the global property is
        // left alone.
        if (Texture* texture = PPtr<Texture>::FromInstanceID(m_AttenuationTexture))
            SetGlobalTextureProperty(texture, s_LightTexture);
    }
}

void Light::SetLightKeyword() const
{
    ShaderKeywordSet& keywords = GetShaderKeywordSet();
    // Clears the five lowest bits and sets one of them, so a single light keyword is on and the
    // other keywords survive. With kind 2 a mask of 0x29 becomes 0x24. This relies on m_LightKind
    // staying below 5.
    keywords.SetMask((keywords.GetMask() & ~0x1Fu) | (1u << m_LightKind));
}

// Builds the record on demand and keeps it until m_VertexLightValid is cleared, so code that
// changes a field used here must clear that flag. The reference points into the light, and the
// next rebuild overwrites it.
const VertexLightParams& Light::GetVertexLightRecord()
{
    if (m_VertexLightValid)
        return m_VertexLight;
    VertexLightParams& record = m_VertexLight;
    const float spotDirectionNone[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    // Scales the falloff to the range: range 10 gives 0.25, so the quadratic term reaches 25 at
    // the range's end whatever the range is. A range of 0 gives no falloff term.
    const float attenuation = m_Range > 0.0f ? 25.0f / (m_Range * m_Range) : 0.0f;
    switch (m_Type)
    {
    case kLightDirectional:
    {
        const Vector3f direction = GetWorldDirection(Vector3f(0.0f, 0.0f, 1.0f));
        record.m_Position[0] = direction.x, record.m_Position[1] = direction.y, record.m_Position[2] = direction.z;
        // The fourth component tells the kinds apart: 0 marks a direction, 1 a position.
        record.m_Position[3] = 0.0f;
        std::copy(spotDirectionNone, spotDirectionNone + 4, record.m_SpotDirection);
        record.m_QuadAtten = 0.0f;
        // An angle of -1 stands for no cone and is used for every type but spot.
        record.m_SpotAngle = -1.0f;
        break;
    }
    case kLightPoint:
    case kLightSpot:
    {
        const Vector3f position = GetWorldPosition();
        record.m_Position[0] = position.x, record.m_Position[1] = position.y, record.m_Position[2] = position.z;
        record.m_Position[3] = 1.0f;
        record.m_QuadAtten = attenuation;
        if (m_Type == kLightSpot)
        {
            const Vector3f direction = GetWorldDirection(Vector3f(0.0f, 0.0f, 1.0f));
            record.m_SpotDirection[0] = direction.x, record.m_SpotDirection[1] = direction.y;
            record.m_SpotDirection[2] = direction.z, record.m_SpotDirection[3] = 0.0f;
            // The full cone angle in degrees, not the half angle used for the cotangent.
            record.m_SpotAngle = m_SpotAngle;
        }
        else
        {
            std::copy(spotDirectionNone, spotDirectionNone + 4, record.m_SpotDirection);
            record.m_SpotAngle = -1.0f;
        }
        break;
    }
    default:
        // The record must not carry whatever an earlier type left: a light at the origin, unlit.
        ErrorStringObject("Unsupported light type", GetInstanceID());
        std::fill(record.m_Position, record.m_Position + 4, 0.0f);
        std::copy(spotDirectionNone, spotDirectionNone + 4, record.m_SpotDirection);
        record.m_QuadAtten = 0.0f;
        record.m_SpotAngle = -1.0f;
        break;
    }
    // The intensity is already multiplied in here, so it must not be applied to this colour again.
    record.m_Color = ColorRGBAf(m_Color.r * m_Intensity, m_Color.g * m_Intensity, m_Color.b * m_Intensity,
                                m_Color.a * m_Intensity);
    record.m_Range = m_Range;
    record.m_Type = m_Type;
    // Set for an unsupported type as well, so its error is reported once per rebuild and not on
    // every request.
    m_VertexLightValid = true;
    return m_VertexLight;
}

void Light::SetupVertexLight(int index)
{
    GetGfxDevice().SetLight(index, GetVertexLightRecord());
}

Texture* Light::GetCookie() const
{
    return m_Cookie;
}
