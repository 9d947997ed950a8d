// FlareManager: entries, fades and the flare draw. Main thread.
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

#include <algorithm>
#include <cmath>

// Keeps a list of flare sources and, for each registered camera, a list of fade values whose index
// matches the source's. AddFlare and AddCamera keep the two the same length, and UpdateFlare
// refreshes a source's data through the handle AddFlare gave out. RenderFlares first calls
// UpdateFades, which moves the fades of active entries towards 1 or 0 by visibility, and then
// draws the used entries whose fade is above zero. GetFlareManager calls TryMakeMaterial on every
// access, because RenderFlares returns early without a material and its shader.
FlareManager& GetFlareManager()
{
    static FlareManager* s_Manager = new FlareManager(); // lives to the end of the process
    s_Manager->TryMakeMaterial();
    return *s_Manager;
}

Material* FlareManager::GetMaterial() const
{
    return PPtr<Material>::FromInstanceID(m_MaterialID);
}

void FlareManager::TryMakeMaterial()
{
    if (Material* material = GetMaterial())
    {
        // Kept while its shader lives: a reloaded resources file brings a new one.
        if (static_cast<Shader*>(material->GetShaderPPtr()) != nullptr)
            return;
        DestroyEngineObject(material);
    }
    // Cleared before the lookup, so that a failed lookup does not leave the ID of the destroyed
    // material behind.
    m_MaterialID = 0;
    Shader* shader =
        ObjectDynamicCast<Shader>(GetBuiltinResourceManager().GetResource(kClassIDShader, "Internal-Flare.shader"));
    if (Material* material = shader ? Material::CreateFromShader(shader, 13) : nullptr)
        m_MaterialID = material->GetInstanceID();
}

// Takes the lowest unused index. A handle is an index into m_Entries and into each camera's fades,
// so entries must not be erased or moved while sources hold handles.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].m_Used)
            continue;
        m_Entries[i].m_Used = true;
        // A re-enabled source fades in again.
        for (auto& fades : m_Fades)
            fades.second[i] = 0.0f;
        return static_cast<int>(i);
    }
    Entry entry;
    entry.m_Color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    entry.m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    // With both masks full, the layer test in UpdateFades gives 0xFFFFFFFF & ~0xFFFFFFFF = 0, so a
    // new entry stays dark until UpdateFlare sets its masks.
    entry.m_LayerMask = 0xFFFFFFFFu;
    entry.m_IgnoreMask = 0xFFFFFFFFu;
    entry.m_Brightness = 0.0f;
    entry.m_Directional = false;
    entry.m_Used = true;
    m_Entries.push_back(entry);
    for (auto& fades : m_Fades)
        fades.second.push_back(0.0f);
    return static_cast<int>(m_Entries.size() - 1);
}

// Overwrites everything but m_Used, so updating a deleted entry does not bring it back. A handle
// out of range, such as -1, is ignored.
void FlareManager::UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness,
                               const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreMask)
{
    if (handle < 0 || handle >= static_cast<int>(m_Entries.size()))
        return;
    Entry& entry = m_Entries[static_cast<size_t>(handle)];
    entry.m_Flare = PPtr<Flare>(flare);
    entry.m_Position = position;
    entry.m_Directional = directional;
    entry.m_Brightness = brightness;
    entry.m_Color = color;
    entry.m_LayerMask = layerMask;
    entry.m_IgnoreMask = ignoreMask;
}

void FlareManager::DeleteFlare(int handle)
{
    // Clearing the flag is enough: both loops skip unused entries, and AddFlare zeroes the old
    // fades when it hands the index out again.
    if (handle >= 0 && handle < static_cast<int>(m_Entries.size()))
        m_Entries[static_cast<size_t>(handle)].m_Used = false;
}

void FlareManager::AddCamera(Camera* camera)
{
    // One zero for each existing entry, used or not, keeps the indices aligned. Adding a camera a
    // second time restarts its fades.
    m_Fades[camera].assign(m_Entries.size(), 0.0f);
}

// The key is the camera's address, so a camera has to be removed before it is destroyed; another
// one made at that address would inherit its fades.
void FlareManager::RemoveCamera(Camera* camera)
{
    m_Fades.erase(camera);
}

const std::vector<float>* FlareManager::GetFades(const Camera* camera) const
{
    // Uses find because operator[] would insert an empty list and so register the camera.
    std::map<const Camera*, std::vector<float>>::const_iterator found = m_Fades.find(camera);
    return found == m_Fades.end() ? nullptr : &found->second;
}

// Only x and y count: a directional source's test point (camera position + direction) lies
// behind the camera when the source is ahead, and projects mirrored through the centre, which
// keeps it inside exactly when the source is.
bool FlareManager::IsOnScreen(const Vector3f& v)
{
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

void FlareManager::UpdateFades(Camera& camera)
{
    std::map<const Camera*, std::vector<float>>::iterator found = m_Fades.find(&camera);
    if (found == m_Fades.end())
        return;
    std::vector<float>& fades = found->second;
    // Fading in runs at 3 per second and fading out at half that: a delta of 0.1 s gives +0.3 or
    // -0.15.
    const float step = 3.0f * GetTimeManager().GetDeltaTime();
    const float far = camera.GetFar();
    const Vector3f cameraPosition = camera.GetPosition();
    GameManager* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager);
    for (size_t i = 0; i < m_Entries.size() && i < fades.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        // A skipped entry keeps its fade as it is. A source on layer 1 alone with ignore mask 6 is
        // skipped, since 2 & ~6 = 0.
        if (!entry.m_Used || (entry.m_LayerMask & ~entry.m_IgnoreMask) == 0)
            continue;
        float target = 1.0f;
        Vector3f v;
        if (entry.m_Directional)
            v = camera.WorldToViewportPoint(cameraPosition + entry.m_Position);
        else
        {
            v = camera.WorldToViewportPoint(entry.m_Position);
            if (v.z >= far)
                target = 0.0f;
        }
        if (target != 0.0f)
        {
            if (IsOnScreen(v))
            {
                // Without a physics manager there is no occlusion, and a source on screen counts
                // as visible.
                if (physics)
                {
                    Vector3f direction;
                    float length;
                    if (entry.m_Directional)
                    {
                        // The stored direction points away from the source, so the ray runs
                        // against it. There is no distance to measure, hence the fixed length.
                        direction = -entry.m_Position;
                        length = 10000.0f;
                    }
                    else
                    {
                        const Vector3f offset = entry.m_Position - cameraPosition;
                        length = Magnitude(offset);
                        // A source exactly at the camera has length 0; the fixed axis avoids
                        // dividing by it.
                        direction = length > 0.0f ? offset / length : Vector3f(0.0f, 0.0f, 1.0f);
                    }
                    if (physics->PhysicsQueryHook(Ray(cameraPosition, direction), length,
                                                  static_cast<int>(~entry.m_IgnoreMask)))
                        target = 0.0f;
                }
            }
            else
                target = 0.0f;
        }
        float& fade = fades[i];
        // The clamps stop the fade at exactly 1 or 0, and a fade already at its target is left
        // alone.
        if (target > fade)
            fade = std::min(fade + step, 1.0f);
        else if (target < fade)
            fade = std::max(fade - step / 2.0f, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Material* material = GetMaterial();
    Shader* shader = material ? static_cast<Shader*>(material->GetShaderPPtr()) : nullptr;
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager ? renderManager->GetCurrentCamera() : nullptr;
    if (shader == nullptr || camera == nullptr)
        return;
    const float near = camera->GetNear();
    UpdateFades(*camera);
    const std::vector<float>* fades = GetFades(camera);
    if (fades == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // Positions are turned into camera space below, so the device's view must be identity or the
    // camera transform would apply twice.
    device.SetViewMatrix(identity);
    const Matrix4x4f& m = camera->GetWorldToCameraMatrix();
    Texture* lastBound = nullptr;
    bool first = true;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < m_Entries.size() && i < fades->size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (!entry.m_Used || !((*fades)[i] > 0.0f))
            continue;
        Flare* flare = entry.m_Flare;
        if (flare == nullptr)
            continue;
        // Directional flares sit at twice the near-plane distance.
        const Vector3f p = entry.m_Directional ? m.MultiplyVector3(-entry.m_Position * (2.0f * near))
                                               : m.MultiplyPoint3(entry.m_Position);
        Texture* texture = flare->GetTexture();
        if (first)
        {
            // The pass is set once, at the first flare drawn, and its texture property is filled
            // in beforehand. Later flares change just the texture on unit 0.
            if (texture)
                SetBuiltinTexture("_FlareTexture", *texture);
            channels = material->SetPassWithShader(0, shader, 0);
        }
        if (texture != lastBound)
        {
            lastBound = texture;
            if (texture)
                device.SetTexture(0, texture->GetTextureID(), texture->GetDimension());
        }
        first = false;
        if (channels)
            flare->Render(p, (*fades)[i] * entry.m_Brightness, entry.m_Color, *channels);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
