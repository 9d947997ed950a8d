// LightManager: entries, main light, per-object gathering and the shader and device set-up of the
// chosen lights. Main thread.
#include "Runtime/Camera/LightManager.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Sphere.h"
#include "External/shaderlang/ShaderKeywords.h"

#include <algorithm>
#include <cstring>

namespace
{
// Half-size of the box stored for a directional light. GatherLights does not box-test directional
// lights, so the value just gives their entries a defined extent.
const float kDirectionalExtent = 1000000.0f;
const int kMaxVertexLights = 8;
const int kMaxForwardVertexLights = 4;
// Indexed by LightRenderMode. Adding ±1000 sorts important lights to the front and not-important
// ones to the back while plain importances stay far below 1000; ComputeLightFade relies on the
// same gap to tell the groups apart.
const float kRenderModeBias[3] = {0.0f, 1000.0f, -1000.0f};

// The weights add up to 1, so white scores exactly 1 and a light's score is then its intensity.
float Luminance(const ColorRGBAf& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

bool IsKnownType(int type)
{
    return type == kLightSpot || type == kLightDirectional || type == kLightPoint;
}

// Caps a block at eight lights even when the device reports more.
int DeviceLightLimit()
{
    return std::min(GetDeviceCaps().m_MaxLights, kMaxVertexLights);
}
} // namespace

// With 8192 bytes of storage, 8000 used and 500 wanted, 8500 does not fit, so the buffer grows to
// max(16384, 17000) = 17000. Offsets are not rounded for alignment: callers that cast At() to a
// struct depend on the sizes appended before.
size_t LightBuffer::Append(size_t bytes)
{
    const size_t offset = m_Used;
    if (m_Data.size() < m_Used + bytes)
        m_Data.resize(std::max(m_Data.size() * 2, (m_Used + bytes) * 2));
    m_Used += bytes;
    return offset;
}

LightManager::LightManager() : m_MainLight(nullptr), m_MainLightImportance(0.0f)
{
}

// Copies the light's position and range into the entry, so the box goes stale when either changes
// until UpdateLight is called. A spot light gets the box of its whole range sphere; its cone is
// tested later, in GatherLights.
void LightManager::FillEntry(Entry& entry, Light& light)
{
    entry.m_Light = &light;
    if (light.GetType() == kLightDirectional)
    {
        entry.m_Center = Vector3f(0.0f, 0.0f, 0.0f);
        entry.m_Extent = Vector3f(kDirectionalExtent, kDirectionalExtent, kDirectionalExtent);
    }
    else
    {
        const float range = light.GetRange();
        entry.m_Center = light.GetWorldPosition();
        entry.m_Extent = Vector3f(range, range, range);
    }
}

// Takes the first freed slot, else appends one. The returned index is the light's handle for
// UpdateLight and RemoveLight, and it stays valid because slots are never moved or erased.
int LightManager::AddLight(Light& light)
{
    int index = -1;
    for (size_t i = 0; i < m_Lights.size(); ++i)
    {
        if (m_Lights[i].m_Light == nullptr)
        {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0)
    {
        m_Lights.push_back(Entry());
        index = static_cast<int>(m_Lights.size()) - 1;
    }
    FillEntry(m_Lights[index], light);
    UpdateMainLight(light);
    return index;
}

// Refreshes the box alone; a change of colour, type, shadows or mode also needs UpdateMainLight.
// The slot is overwritten without comparing its light, so the index must be the one AddLight
// returned for this light.
void LightManager::UpdateLight(Light& light, int index)
{
    if (index >= 0 && index < static_cast<int>(m_Lights.size()))
        FillEntry(m_Lights[index], light);
}

// Empties the slot instead of erasing it, which would shift the indices other lights hold. The
// slot must be empty before RecalculateMainLight runs, or the scan could elect the removed light
// again.
void LightManager::RemoveLight(Light& light, int index)
{
    if (index >= 0 && index < static_cast<int>(m_Lights.size()) && m_Lights[index].m_Light == &light)
        m_Lights[index].m_Light = nullptr;
    if (m_MainLight == &light)
        RecalculateMainLight();
}

// Scores one light and compares it with the current main light. Lights that are not directional,
// are marked not important or are baked only score 0. A white light of intensity 0.5 with shadows
// scores 0.5 · 16 = 8 and beats an unshadowed one of intensity 1, which scores 1.
void LightManager::UpdateMainLight(Light& light)
{
    float score = 0.0f;
    if (light.GetType() == kLightDirectional && light.GetRenderMode() != kLightRenderModeNotImportant &&
        light.GetLightmappingForRender() != kLightmappingBakedOnly)
    {
        score = Luminance(light.GetColor()) * light.GetIntensity();
        if (light.GetShadows() != 0)
            score *= 16.0f;
    }
    // When the main light itself gets weaker or stops qualifying, another light may now outrank
    // it, so the whole list is scanned. The recursion ends because the scan starts without a main
    // light and a light's score does not change during it. On a tie the current main light stays,
    // and a score of 0 never wins.
    if (m_MainLight == &light && score < m_MainLightImportance)
        RecalculateMainLight();
    else if ((m_MainLight == nullptr || score > m_MainLightImportance) && score > 0.0f)
    {
        m_MainLight = &light;
        m_MainLightImportance = score;
    }
}

void LightManager::RecalculateMainLight()
{
    m_MainLight = nullptr;
    m_MainLightImportance = 0.0f;
    for (const Entry& entry : m_Lights)
        if (entry.m_Light)
            UpdateMainLight(*entry.m_Light);
}

// Filters the list by type, lightmapping, layer and reach, scores what is left and sorts it. The
// object's bounds are tested in world space first, then in object space, where the box fits the
// object more tightly.
int LightManager::GatherLights(const SceneNode& node, uint32_t layerMask, bool lightmapped, LightBuffer& scratch) const
{
    const SceneSlot& slot = *node.m_Slot;
    const AABB& worldBounds = node.m_WorldBounds;
    // Kept as an offset because each Append below may move the storage; a pointer is taken after
    // the last one, for the sort. What scratch held before stays untouched.
    const size_t first = scratch.GetUsed();
    int count = 0;
    for (const Entry& entry : m_Lights)
    {
        const Light* light = entry.m_Light;
        if (light == nullptr || !IsKnownType(light->GetType()))
            continue;
        // An auto light that was never baked reports realtime only here, so it still lights
        // lightmapped objects; once baked, it is skipped for them.
        const int lightmapping = light->GetLightmappingForRender();
        if (lightmapping == kLightmappingBakedOnly || (lightmapping == kLightmappingAuto && lightmapped) ||
            (light->GetCullingMask() & layerMask) == 0)
            continue;

        const int type = light->GetType();
        float importance = Luminance(light->GetColor()) * light->GetIntensity();
        if (type == kLightDirectional)
        {
            // The same factor as in UpdateMainLight, so both rankings of directional lights favour
            // shadows equally.
            if (light->GetShadows() != 0)
                importance *= 16.0f;
        }
        else
        {
            // A cheap rejection before the matrix work below. It uses the entry's stored box, not
            // the light's current transform.
            if (!IntersectAABBAABB(worldBounds, AABB(entry.m_Center, entry.m_Extent)))
                continue;
            const float range = light->GetRange();
            if (type == kLightSpot)
            {
                // The light's view volume seen from object space.
                Matrix4x4f projection;
                projection.SetPerspectiveCotan(light->GetSpotCotangent(), 0.0001f, range);
                // Light space shines along +z, so z is mirrored before projecting. The full
                // product is projection · flip · world-to-light · object-to-world, and planes
                // extracted from it lie in object space, ready for the slot's own bounds.
                Matrix4x4f flip;
                flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
                Matrix4x4f a, b, c;
                MultiplyMatrices4x4(&a, projection, flip);
                MultiplyMatrices4x4(&b, a, light->GetWorldToLightMatrix());
                MultiplyMatrices4x4(&c, b, slot.m_Matrix);
                Plane planes[6];
                ExtractProjectionPlanes(c, planes);
                if (!TestAABBAgainstFrustumPlanes(slot.m_Bounds, planes))
                    continue;
            }
            else
            {
                // Brings the light's centre into object space without a matrix inverse: for a
                // rotation with uniform scale the inverse is the transpose times s². With scale 2,
                // s is 0.5 and m_Matrix[0] is 2, so a light 4 units away along x lands at 4 · 2 ·
                // 0.25 = 2, and a range of 10 becomes a radius of 5. A non-uniform scale would
                // break this.
                const float s = slot.m_InvScale;
                const Vector3f d = entry.m_Center - Vector3f(slot.m_Matrix[12], slot.m_Matrix[13], slot.m_Matrix[14]);
                const Vector3f local(
                    (d.x * slot.m_Matrix[0] + d.y * slot.m_Matrix[1] + d.z * slot.m_Matrix[2]) * s * s,
                    (d.x * slot.m_Matrix[4] + d.y * slot.m_Matrix[5] + d.z * slot.m_Matrix[6]) * s * s,
                    (d.x * slot.m_Matrix[8] + d.y * slot.m_Matrix[9] + d.z * slot.m_Matrix[10]) * s * s);
                if (!IntersectSphereAABB(Sphere(local, s * range), slot.m_Bounds))
                    continue;
            }
            // Falls off with the distance to the object's box centre: the factor is 1 at the
            // centre, 1 / 7.25 at half the range and 1 / 26 at the full range.
            const Vector3f toLight = entry.m_Center - worldBounds.m_Center;
            const float d2 = Dot(toLight, toLight);
            importance *= 1.0f / (1.0f + d2 * 25.0f / (range * range));
        }
        // A mode outside 0 to 2 gets no bias and so ranks like an auto light; the check also keeps
        // the table index in bounds.
        const int mode = light->GetRenderMode();
        if (mode >= 0 && mode <= 2)
            importance += kRenderModeBias[mode];
        const size_t at = scratch.Append(sizeof(ScoredLight));
        ScoredLight scored = {light, importance};
        std::memcpy(scratch.At(at), &scored, sizeof(scored));
        ++count;
    }
    ScoredLight* lights = reinterpret_cast<ScoredLight*>(scratch.At(first));
    // Equal importances keep the manager's order.
    std::stable_sort(lights, lights + count,
                     [](const ScoredLight& a, const ScoredLight& b) { return a.m_Importance > b.m_Importance; });
    return count;
}

namespace
{
// Layer 8 gives 256. A layer outside 0 to 31 gives 0, which fails the culling-mask test for all
// lights, and avoids an undefined shift.
uint32_t LayerMaskOf(const SceneNode& node)
{
    const int layer = node.m_Renderer ? node.m_Renderer->GetLayer() : node.m_Layer;
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}
} // namespace

// Keeps the strongest lights up to the device limit and returns where their block starts. The two
// buffers must be different objects: scratch is rewound at the end, which would drop a block
// appended to it.
size_t LightManager::SetupVertexLitObjectLights(const SceneNode& node, bool lightmapped, LightBuffer& lights,
                                                LightBuffer& scratch) const
{
    const size_t scratchUsed = scratch.GetUsed();
    const int count = GatherLights(node, LayerMaskOf(node), lightmapped, scratch);
    const int n = std::min(count, DeviceLightLimit());
    const size_t offset = lights.Append(sizeof(VertexLightsBlock) + sizeof(Light*) * static_cast<size_t>(std::max(n, 0)));
    VertexLightsBlock* block = reinterpret_cast<VertexLightsBlock*>(lights.At(offset));
    block->m_LightCount = std::max(n, 0);
    // Append does not clear reused bytes, so without this write two equal light sets could differ
    // in their padding and fail to share a batch.
    block->m_Padding = 0;
    const ScoredLight* sorted = reinterpret_cast<const ScoredLight*>(scratch.At(scratchUsed));
    const Light** out = reinterpret_cast<const Light**>(block + 1);
    for (int i = 0; i < n; ++i)
        out[i] = sorted[i].m_Light;
    scratch.SetUsed(scratchUsed);
    return offset;
}

// Gives each gathered light a role: main light, per pixel, per vertex (at most four) or spherical
// harmonics. With fallback set, the strongest lights are all listed as vertex lights, with no main
// light and zero harmonics.
size_t LightManager::SetupForwardObjectLights(const SceneNode& node, bool lightmapped, bool fallback,
                                              int pixelLightCount, bool noPixelLights, const ColorRGBAf& ambient,
                                              LightBuffer& lights, LightBuffer& scratch) const
{
    const size_t scratchUsed = scratch.GetUsed();
    const uint32_t layerMask = LayerMaskOf(node);
    const int count = GatherLights(node, layerMask, lightmapped, scratch);
    const ScoredLight* sorted = reinterpret_cast<const ScoredLight*>(scratch.At(scratchUsed));

    ForwardLightsBlock header;
    // Clears the padding along with the fields, since the header is copied bytewise into a block
    // that is compared with others.
    std::memset(&header, 0, sizeof(header));
    header.m_LastAddLightFade = 1.0f;
    header.m_LastVertexLightFade = 1.0f;
    std::vector<const Light*> additional;
    // One slot more than the limit, because a fading pixel light may be pushed in front of four
    // vertex lights before the list is cut back.
    const Light* vertex[kMaxForwardVertexLights + 1];
    int vertexCount = 0;

    if (fallback)
    {
        const int n = std::min(count, DeviceLightLimit());
        for (int i = 0; i < n; ++i)
            additional.push_back(sorted[i].m_Light);
        header.m_VertexLightCount = std::max(n, 0);
    }
    else
    {
        // A main light with a cookie is not used for the base pass; it goes through the loop below
        // and may become an additional pixel light.
        const Light* main = m_MainLight;
        if (main && (main->GetCullingMask() & layerMask) != 0 && main->GetCookie() == nullptr)
            header.m_MainLight = main;
        // SetupForwardBaseLights multiplies this coefficient by 0.28209478, and 3.5449078 ·
        // 0.28209478 is 1, so the ambient colour reaches the constant term unchanged.
        header.m_SH[0][0] = ambient.r * 3.5449078f;
        header.m_SH[0][1] = ambient.g * 3.5449078f;
        header.m_SH[0][2] = ambient.b * 3.5449078f;
        // Sorted index of the auto light that took the last pixel slot. If it stays -1,
        // ComputeLightFade refuses it and no fade is applied.
        int lastPixel = -1;
        for (int j = 0; j < count; ++j)
        {
            const Light* light = sorted[j].m_Light;
            if (light == header.m_MainLight)
                continue;
            const int mode = light->GetRenderMode();
            const bool directional = light->GetType() == kLightDirectional;
            bool toVertexOrSH = false;
            // Without a main light so far, the strongest directional light that has no cookie and
            // is not marked not important takes the role, even when noPixelLights is set.
            if (header.m_MainLight == nullptr && directional)
            {
                if (mode == kLightRenderModeNotImportant)
                    toVertexOrSH = true;
                else if (light->GetCookie() == nullptr)
                {
                    header.m_MainLight = light;
                    continue;
                }
            }
            // Important lights ignore pixelLightCount but still use up slots. With a count of 2,
            // one important and two auto lights, the important and the first auto light go per
            // pixel, and the second auto light is left over.
            if (!toVertexOrSH && !noPixelLights &&
                (mode == kLightRenderModeImportant ||
                 (mode != kLightRenderModeNotImportant && static_cast<int>(additional.size()) < pixelLightCount)))
            {
                additional.push_back(light);
                // An important light must not fade, so it is not recorded even when it fills the
                // last slot.
                if (mode != kLightRenderModeImportant && static_cast<int>(additional.size()) == pixelLightCount)
                    lastPixel = j;
                continue;
            }
            // Lightmapped objects get no vertex or harmonics lights; what did not become a pixel
            // light is dropped.
            if (lightmapped)
                continue;
            // Vertex lights are uploaded as positions, which a directional light does not have, so
            // it goes into the harmonics whatever the free slots.
            if (directional || vertexCount >= kMaxForwardVertexLights)
                AddLightToSH(node, *light, header.m_SH, 1.0f);
            else
                vertex[vertexCount++] = light;
        }

        const int addCount = static_cast<int>(additional.size());
        const int vertexCountBefore = vertexCount;
        bool cut = false;
        float fade = 1.0f;
        // The last pixel light is dimmed to `fade` and the rest of its strength is handed to a
        // cheaper path: at 0.25, three quarters go to a vertex light or the harmonics. Its total
        // then stays about even while it changes role.
        if (ComputeLightFade(sorted, count, lastPixel, fade))
        {
            header.m_LastAddLightFade = fade;
            if (!lightmapped)
            {
                const Light* faded = sorted[lastPixel].m_Light;
                if (faded->GetType() == kLightDirectional)
                    AddLightToSH(node, *faded, header.m_SH, 1.0f - fade);
                else
                {
                    // The faded light has to be first, because SetupForwardBaseLights applies 1 -
                    // m_LastAddLightFade to vertex light 0.
                    for (int i = vertexCount; i > 0; --i)
                        vertex[i] = vertex[i - 1];
                    vertex[0] = faded;
                    // With four vertex lights already chosen, the insertion makes five, and the
                    // least important one falls off the end.
                    if (++vertexCount > kMaxForwardVertexLights)
                    {
                        vertexCount = kMaxForwardVertexLights;
                        cut = true;
                    }
                }
            }
        }
        else
            header.m_LastAddLightFade = 1.0f;
        if (vertexCount > 0)
        {
            const int p = addCount + vertexCountBefore - 1 - (cut ? 1 : 0);
            float vertexFade = 1.0f;
            if (ComputeLightFade(sorted, count, p, vertexFade))
                header.m_LastVertexLightFade = vertexFade;
        }
        // Vertex lights must follow the pixel lights: readers find them by skipping
        // m_AddLightCount pointers.
        for (int i = 0; i < vertexCount; ++i)
            additional.push_back(vertex[i]);
        header.m_AddLightCount = addCount;
        header.m_VertexLightCount = vertexCount;
    }

    const size_t listed = additional.size();
    const size_t offset = lights.Append(sizeof(ForwardLightsBlock) + sizeof(Light*) * listed);
    std::memcpy(lights.At(offset), &header, sizeof(header));
    // An empty vector may return a null data pointer, which must not be passed to memcpy even for
    // zero bytes.
    if (listed)
        std::memcpy(lights.At(offset + sizeof(ForwardLightsBlock)), additional.data(), sizeof(Light*) * listed);
    scratch.SetUsed(scratchUsed);
    return offset;
}

// Adds the light to the coefficients as if it came from one direction, seen from the object's box
// centre. It accumulates into sh, so the caller must have initialised it; weight scales the share
// of a light that is partly drawn another way.
void LightManager::AddLightToSH(const SceneNode& node, const Light& light, float sh[9][3], float weight)
{
    const Vector3f center = node.m_WorldBounds.m_Center;
    Vector3f d;
    float k = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
        d = light.GetWorldDirection(Vector3f(0.0f, 0.0f, -1.0f));
    else
    {
        const Vector3f position = light.GetWorldPosition();
        const Vector3f toLight = position - center;
        d = NormalizeSafe(toLight);
        // Dividing the local extent by the inverse scale gives the object's size in world units,
        // so it can be compared with the range.
        const float invScale = node.m_Slot ? node.m_Slot->m_InvScale : 1.0f;
        const Vector3f extent = (node.m_Slot ? node.m_Slot->m_Bounds.m_Extent : node.m_WorldBounds.m_Extent) / invScale;
        const float e2 = Dot(extent, extent);
        const float dist2 = Dot(toLight, toLight);
        const float range2 = light.GetRange() * light.GetRange();
        // The distance counts as at least the object's half-diagonal, so a light inside a large
        // object does not light all of it at full strength. If that half-diagonal exceeds the
        // range, the light is weakened further: with e2 = 100 and a range of 5 the factors are 25
        // / 100 and 1 / 101.
        k *= (e2 > range2 ? range2 / e2 : 1.0f) * (1.0f / (1.0f + std::max(e2, dist2) * 25.0f / range2));
    }
    // The first nine real spherical-harmonics functions in direction d, in the order 1, y, z, x,
    // xy, yz, z², xz, x² - y². Order and signs must match SetupForwardBaseLights, whose negative
    // factors undo the negative ones here.
    const float basis[9] = {0.2820948f,
                            -0.48860252f * d.y,
                            0.48860252f * d.z,
                            -0.48860252f * d.x,
                            1.0925485f * d.x * d.y,
                            -1.0925485f * d.y * d.z,
                            0.9461747f * (d.z * d.z - 1.0f / 3.0f),
                            -1.0925485f * d.x * d.z,
                            0.54627424f * (d.x * d.x - d.y * d.y)};
    const ColorRGBAf& color = light.GetColor();
    const float channel[3] = {color.r, color.g, color.b};
    // The factor 2 is the same doubling SetupForwardBaseLights gives vertex lights, so a light
    // does not lose half its strength when it moves between the two paths.
    for (int i = 0; i < 9; ++i)
        for (int c = 0; c < 3; ++c)
            sh[i][c] += basis[i] * channel[c] * k * 2.0f * weight * 2.956793f;
}

bool LightManager::ComputeLightFade(const ScoredLight* lights, int count, int index, float& fade)
{
    if (index <= 0 || index >= count - 1)
        return false;
    const float diff = lights[index - 1].m_Importance - lights[index + 1].m_Importance;
    // A gap this large means the neighbours belong to different render modes, where the bias would
    // swamp the real difference.
    if (diff >= 1000.0f)
        return false;
    // The small addend avoids a division by zero when all three importances are equal; the fade is
    // then 0.
    fade = (lights[index].m_Importance - lights[index + 1].m_Importance) / (diff + 0.001f);
    fade = std::min(std::max(fade, 0.0f), 1.0f);
    return true;
}

// Loads a forward block into the device's built-in parameters and the global keyword set. Both
// persist between objects, so values from the previous one must be overwritten or made harmless
// here.
void LightManager::SetupForwardBaseLights(const ForwardLightsBlock& block)
{
    // The indices are looked up once, on the first call, and reused for all later ones.
    static const int s_SHA[3] = {BuiltinVectorParamIndex("orvik_SHAr"), BuiltinVectorParamIndex("orvik_SHAg"),
                                 BuiltinVectorParamIndex("orvik_SHAb")};
    static const int s_SHB[3] = {BuiltinVectorParamIndex("orvik_SHBr"), BuiltinVectorParamIndex("orvik_SHBg"),
                                 BuiltinVectorParamIndex("orvik_SHBb")};
    static const int s_SHC = BuiltinVectorParamIndex("orvik_SHC");
    static const int s_PosX = BuiltinVectorParamIndex("orvik_4LightPosX0");
    static const int s_PosY = BuiltinVectorParamIndex("orvik_4LightPosY0");
    static const int s_PosZ = BuiltinVectorParamIndex("orvik_4LightPosZ0");
    static const int s_Atten = BuiltinVectorParamIndex("orvik_4LightAtten0");
    static const int s_Colors[4] = {
        BuiltinVectorParamIndex("orvik_LightColor0"), BuiltinVectorParamIndex("orvik_LightColor1"),
        BuiltinVectorParamIndex("orvik_LightColor2"), BuiltinVectorParamIndex("orvik_LightColor3")};
    static const int s_LightPos = BuiltinVectorParamIndex("_WorldSpaceLightPos0");
    static const int s_LightColor = BuiltinVectorParamIndex("_LightColor0");
    static const int s_LightMatrix = BuiltinMatrixParamIndex("_LightMatrix0");
    static const int s_VertexLightOn = GetShaderKeyword("VERTEXLIGHT_ON");

    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParams();
    const float (*L)[3] = block.m_SH;
    for (int c = 0; c < 3; ++c)
    {
        // The z² function carries a constant -1/3; that part is folded into the constant term,
        // where 0.07884789 is a third of the 0.23654369 used below.
        params.SetVector(s_SHA[c], -0.32573497f * L[3][c], -0.32573497f * L[1][c], 0.32573497f * L[2][c],
                         0.28209478f * L[0][c] - 0.07884789f * L[6][c]);
        params.SetVector(s_SHB[c], 0.2731371f * L[4][c], -0.2731371f * L[5][c], 0.23654369f * L[6][c],
                         -0.2731371f * L[7][c]);
    }
    params.SetVector(s_SHC, 0.13656855f * L[8][0], 0.13656855f * L[8][1], 0.13656855f * L[8][2], 1.0f);

    // A fallback block can list up to eight vertex lights, but the arrays and shader parameters
    // hold four.
    const int vertexCount = std::min(block.m_VertexLightCount, kMaxForwardVertexLights);
    if (vertexCount > 0)
    {
        const Light* const* vertexLights = block.GetLights() + block.m_AddLightCount;
        float x[4], y[4], z[4], atten[4];
        // Unused slots are written too, with a black colour, so lights of an earlier object do not
        // linger.
        for (int i = 0; i < 4; ++i)
        {
            float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            x[i] = y[i] = z[i] = 0.0f;
            atten[i] = 1.0f;
            if (i < vertexCount)
            {
                const Light& light = *vertexLights[i];
                const Vector3f position = light.GetWorldPosition();
                x[i] = position.x, y[i] = position.y, z[i] = position.z;
                const float range = light.GetRange();
                // The same falloff as in GatherLights, 1 / (1 + 25 d² / range²), with the constant
                // part worked out here: a range of 10 gives 0.25.
                atten[i] = 25.0f / (range * range);
                float k = light.GetIntensity() * 2.0f;
                if (i == 0 && block.m_LastAddLightFade != 1.0f)
                    k *= 1.0f - block.m_LastAddLightFade;
                else if (i == vertexCount - 1)
                    k *= block.m_LastVertexLightFade;
                const ColorRGBAf& c = light.GetColor();
                color[0] = c.r * k, color[1] = c.g * k, color[2] = c.b * k, color[3] = c.a * k;
            }
            params.SetVector(s_Colors[i], color);
        }
        params.SetVector(s_PosX, x);
        params.SetVector(s_PosY, y);
        params.SetVector(s_PosZ, z);
        params.SetVector(s_Atten, atten);
        GetShaderKeywordSet().Enable(s_VertexLightOn);
    }
    else
        GetShaderKeywordSet().Disable(s_VertexLightOn);

    const Light* main = block.m_MainLight;
    // A black colour is enough to switch the main light off; the position, matrix and light
    // keyword keep their earlier values.
    if (main == nullptr)
    {
        params.SetVector(s_LightColor, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    // Points towards the light, as light shines along its local +z. The 0 in w marks a direction;
    // SetupForwardAddLight writes 1 for a position.
    const Vector3f direction = main->GetWorldDirection(Vector3f(0.0f, 0.0f, -1.0f));
    params.SetVector(s_LightPos, direction.x, direction.y, direction.z, 0.0f);
    // The matrix is written straight into the parameter storage, so a negative index, meaning the
    // name was not found, must not be used.
    if (s_LightMatrix >= 0)
        main->SetLightMatrix(params.GetMatrix(s_LightMatrix));
    main->SetLightKeyword();
    main->SetPropsToShader(1.0f);
}

// Sets up one additional pixel light, replacing the position, keyword, colour and texture the base
// pass left behind. The fade scales its colour.
void LightManager::SetupForwardAddLight(const Light& light, float fade)
{
    static const int s_LightPos = BuiltinVectorParamIndex("_WorldSpaceLightPos0");
    static const int s_LightMatrix = BuiltinMatrixParamIndex("_LightMatrix0");
    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParams();
    if (light.GetType() == kLightDirectional)
    {
        const Vector3f direction = light.GetWorldDirection(Vector3f(0.0f, 0.0f, -1.0f));
        params.SetVector(s_LightPos, direction.x, direction.y, direction.z, 0.0f);
    }
    else
    {
        const Vector3f position = light.GetWorldPosition();
        params.SetVector(s_LightPos, position.x, position.y, position.z, 1.0f);
    }
    if (s_LightMatrix >= 0)
        light.SetLightMatrix(params.GetMatrix(s_LightMatrix));
    light.SetLightKeyword();
    light.SetPropsToShader(fade);
}

// The lists hold const pointers, but SetupVertexLight is a non-const method, hence the cast.
void LightManager::SetupVertexLights(int count, const Light* const* lights)
{
    const int n = std::min(count, GetDeviceCaps().m_MaxLights);
    for (int i = 0; i < n; ++i)
        const_cast<Light*>(lights[i])->SetupVertexLight(i);
    // Switches off the device lights from n upwards, which an earlier object may have left on. A
    // negative count skips the loop and turns all of them off.
    GetGfxDevice().DisableLights(std::max(n, 0));
}

// The manager belongs to the render settings, so the pointer should not be kept beyond their
// lifetime.
LightManager* GetLightManagerPtr()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings ? &settings->GetLightManager() : nullptr;
}
