// HaloManager: halo records and their batch. Main thread.
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

#include <cmath>
#include <cstring>

// Stores halo records in a flat list and turns them into one triangle-strip batch per rendered
// camera. Components add, update and remove records by handle; the render manager later calls
// RenderRenderable, which transforms each centre into camera space, drops or fades it by depth,
// and writes its vertices to dynamic memory. The material is shared through a file-level instance
// ID and looked up again at each draw with records. List order matters: new handles derive from
// the last record.
ORVIK_IMPLEMENT_CLASS(HaloManager);

namespace
{
const unsigned kHaloChannels = 1u | 4u | 8u; // position, colour, uv0
int s_HaloMaterialID = 0;                    // made once, kept for the run

// Written straight into the vertex chunk, so the field order and sizes must agree with
// kHaloChannels: 12 bytes of position, 4 of colour and 8 of uv.
struct HaloVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(HaloVertex) == 24, "halo vertices are 24 bytes");

// Made at the first draw with halos, so that a level without any reads no shader (and a Data
// folder without it logs nothing); kept for the run.
Material* GetHaloMaterial()
{
    // Holding an ID instead of a pointer means a material destroyed elsewhere is simply not found
    // and gets rebuilt.
    if (Material* material = PPtr<Material>::FromInstanceID(s_HaloMaterialID))
    {
        // A material whose shader went (a reloaded resources file) is made again.
        if (static_cast<Shader*>(material->GetShaderPPtr()) != nullptr)
            return material;
        DestroyEngineObject(material);
    }
    Shader* shader =
        ObjectDynamicCast<Shader>(GetBuiltinResourceManager().GetResource(kClassIDShader, "Internal-Halo.shader"));
    Material* material = shader ? Material::CreateFromShader(shader, 13) : nullptr;
    // On failure the ID becomes 0, so the next draw tries again.
    s_HaloMaterialID = material ? material->GetInstanceID() : 0;
    return material;
}

uint32_t PackColor(const ColorRGBA32& c)
{
    uint32_t packed;
    std::memcpy(&packed, &c, 4);
    return packed;
}
} // namespace

HaloManager::HaloManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

HaloManager::~HaloManager()
{
    // The render manager holds a plain pointer to this object, which must not outlive it.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveRenderable(this);
}

HaloManager* GetHaloManagerPtr()
{
    return static_cast<HaloManager*>(GetManagerPtrFromContext(ManagerContext::kHaloManager));
}

void HaloManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // Removing first keeps a repeated load from listing this object twice.
        manager->RemoveRenderable(this);
        manager->AddRenderable(this, 3000);
    }
}

int HaloManager::AddHalo()
{
    Record record;
    record.m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    record.m_Color = ColorRGBA32(0, 0, 0, 255);
    record.m_Size = 1.0f;
    // Handles ascend along the list and start at 1, leaving 0 free to mean no record. Only the
    // last record counts: with 1, 2, 3, removing 2 makes the next handle 4, but removing 3 makes
    // it 3 again, so a holder must forget its handle on removal.
    record.m_Handle = m_Records.empty() ? 1 : m_Records.back().m_Handle + 1;
    record.m_LayerMask = 1;
    m_Records.push_back(record);
    return record.m_Handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size,
                             uint32_t layerMask)
{
    for (Record& record : m_Records)
    {
        if (record.m_Handle != handle)
            continue;
        record.m_Position = position;
        record.m_Color = color;
        record.m_Size = size;
        record.m_LayerMask = layerMask;
        return;
    }
}

void HaloManager::RemoveHalo(int handle)
{
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        if (m_Records[i].m_Handle == handle)
        {
            // Erasing in place keeps the last handle the highest. Moving the last record into the
            // gap would turn 1, 2, 3 into 3, 2, and the next handle would be a second 3.
            m_Records.erase(m_Records.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool HaloManager::FadedColor(const ColorRGBA32& color, float size, float z, ColorRGBA32& out)
{
    // For a positive size this also rejects everything behind the camera, where z is positive. On
    // false, out is left untouched.
    if (z > -size)
        return false;
    out = color;
    // The division below is reached only with a positive size: at size 0, a depth that passed the
    // first test fails this one.
    if (z > -2.0f * size)
    {
        // Integer fade: f of 256, from 0 at distance s to 255 at 2s.
        const int f = static_cast<int>(std::lround(255.0f * (-z / size - 1.0f)));
        // With size 1 and z -1.5, f is 127.5 rounded to 128, so a red of 200 becomes 200 * 128 /
        // 256 = 100. Alpha fades along with the colour.
        out.r = static_cast<uint8_t>((color.r * f) >> 8);
        out.g = static_cast<uint8_t>((color.g * f) >> 8);
        out.b = static_cast<uint8_t>((color.b * f) >> 8);
        out.a = static_cast<uint8_t>((color.a * f) >> 8);
    }
    return true;
}

void HaloManager::RenderRenderable()
{
    // Leaving before GetHaloMaterial is what keeps a level without halos from loading the shader.
    if (m_Records.empty())
        return;
    Material* material = GetHaloMaterial();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (material == nullptr || camera == nullptr)
        return;
    // Records past the limit are not drawn; the earliest created win.
    const int n = std::min(static_cast<int>(m_Records.size()), kMaxHalos);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // Space is reserved for all n halos because culling happens while the vertices are written.
    if (!vbo.GetChunk(kHaloChannels, kVerticesPerHalo * n, 0, kDynamicTriangleStrip, &vertexMemory, &indexMemory))
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const bool swizzle = GetDeviceCaps().m_NeedsToSwizzleVertexColors;
    HaloVertex* out = static_cast<HaloVertex*>(vertexMemory);
    int drawn = 0;
    for (int i = 0; i < n; ++i)
    {
        const Record& record = m_Records[static_cast<size_t>(i)];
        const Vector3f p = worldToCamera.MultiplyPoint3(record.m_Position);
        const float s = record.m_Size;
        ColorRGBA32 color;
        if ((record.m_LayerMask & cullingMask) == 0 || !FadedColor(record.m_Color, s, p.z, color))
            continue;
        // Swaps the local copy after the fade, so the stored record keeps its channel order.
        if (swizzle)
            std::swap(color.r, color.b);
        const uint32_t packed = PackColor(color);
        // The centre is pulled towards the camera by a third of the radius, making a shallow cone.
        // At the nearest drawn depth, -s, it sits at about -0.667s, still in front.
        const HaloVertex c = {p.x, p.y, p.z + 0.333f * s, packed, 0.5f, 0.5f};
        // The fan around the centre, every rim vertex between two centres; repeated centres at
        // both ends keep consecutive halos apart in the strip.
        const float rim[9][4] = {{-s, 0, 0, 0.5f}, {-s, -s, 0, 0},  {0, -s, 0.5f, 0}, {s, -s, 1, 0},   {s, 0, 1, 0.5f},
                                 {s, s, 1, 1},     {0, s, 0.5f, 1}, {-s, s, 0, 1},    {-s, 0, 0, 0.5f}};
        *out++ = c;
        // One centre before the loop, nine pairs and two centres after it make the 21 vertices of
        // kVerticesPerHalo; changing the rim means changing that constant.
        for (const float* r : rim)
        {
            *out++ = c;
            *out++ = HaloVertex{p.x + r[0], p.y + r[1], p.z, packed, r[2], r[3]};
        }
        *out++ = c;
        *out++ = c;
        ++drawn;
    }
    // Reports what was really written, and must run even when nothing was: 10 records with 4
    // culled reserve 210 vertices and use 126.
    vbo.ReleaseChunk(kVerticesPerHalo * drawn, 0);
    if (drawn == 0)
        return;
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are already in camera space, so the camera's view must not be applied again.
    device.SetViewMatrix(identity);
    // Without channels the draw is skipped, but the matrices below are still restored.
    if (const ChannelAssigns* channels = material->SetPassWithShader(0, material->GetShader(), 0))
        vbo.DrawChunk(*channels, 19 * drawn);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
