// GfxDevice: the shared state of every device and the global device.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/QueuedFrames.h"

#include <atomic>
#include <cstring>

namespace
{
// Implements the state that concrete devices share, and the process-wide pointers around the one
// global device. Draw code reaches the device through GetGfxDevice, while layers above plug in
// callbacks for pending draws, screen orientation and resource reloads. SetGfxDevice owns what it
// is given: installing another device flushes and deletes the previous one.
GfxDevice* s_GfxDevice = nullptr;
}

GfxDevice::GfxDevice()
    : m_TextureScaleOffsetCount(0), m_Renderer(0), m_CurrentMatrixBindings(&m_DefaultMatrixBindings),
      m_UsesOpenGLTextureCoords(true), m_UsesHalfTexelOffset(false), m_TextureIDCounter(0)
{
    std::memset(m_TextureScaleOffsets, 0, sizeof(m_TextureScaleOffsets));
    ResetFogCache();
}

GfxDevice::~GfxDevice() {}

void GfxDevice::ResetFogCache()
{
    m_FogMode = -1;
    for (float& c : m_FogColor)
        c = -1.0f;
    m_FogStart = -1.0f;
    m_FogEnd = -1.0f;
    m_FogDensity = -1.0f;
}

void GfxDevice::GetFogParams(FogParams& fog) const
{
    fog.m_Mode = m_FogMode;
    fog.m_Color = ColorRGBAf(m_FogColor[0], m_FogColor[1], m_FogColor[2], m_FogColor[3]);
    fog.m_Start = m_FogStart;
    fog.m_End = m_FogEnd;
    fog.m_Density = m_FogDensity;
}

bool GfxDevice::IsRenderTextureSizeSupported(int width, int height, int colorFormat, int depthFormat) const
{
    const int maxSize = GetDeviceCaps().m_MaxRenderTextureSize;
    return width <= maxSize && height <= maxSize;
}

unsigned GfxDevice::NewTextureID()
{
    // fetch_add returns the old value, so the + 1 turns the initial 0 into ID 1, and concurrent
    // callers get different numbers until the counter wraps.
    return m_TextureIDCounter.fetch_add(1, std::memory_order_acq_rel) + 1;
}

bool GfxDevice::AddTextureScaleOffset(int programKey, int valueIndex, int texturePropertyID)
{
    if (m_TextureScaleOffsetCount >= kMaxTextureScaleOffsetBindings)
        return false;
    TextureScaleOffsetBinding& binding = m_TextureScaleOffsets[m_TextureScaleOffsetCount++];
    binding.m_ProgramKey = programKey;
    binding.m_ValueIndex = valueIndex;
    binding.m_TexturePropertyID = texturePropertyID;
    // Scale 1 and offset 0 leave coordinates unchanged until UpdateTextureScaleOffsetEntries
    // stores real values.
    binding.m_Value[0] = 1.0f;
    binding.m_Value[1] = 1.0f;
    binding.m_Value[2] = 0.0f;
    binding.m_Value[3] = 0.0f;
    return true;
}

void GfxDevice::UpdateTextureScaleOffsetEntries(int texturePropertyID, const float scaleOffset[4])
{
    // The loop does not stop at a match, because several programs may read the same texture
    // property.
    for (int i = 0; i < m_TextureScaleOffsetCount; ++i)
        if (m_TextureScaleOffsets[i].m_TexturePropertyID == texturePropertyID)
            std::memcpy(m_TextureScaleOffsets[i].m_Value, scaleOffset, sizeof(float) * 4);
}

PendingDrawsFlusher g_PendingDrawsFlusher = nullptr;

GfxDevice& GetGfxDevice()
{
    // Dereferences without a check, so a device must be installed; IsGfxDevice tells.
    return *s_GfxDevice;
}

bool IsGfxDevice()
{
    return s_GfxDevice != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    // Draws held back for the old device are made on it, never on the next one.
    if (s_GfxDevice && s_GfxDevice != device)
        FlushPendingDraws();
    // Deletion comes after the flush, and the global still names the old device while its
    // destructor runs. Passing the current device again skips both steps and keeps it alive.
    if (s_GfxDevice && s_GfxDevice != device)
        delete s_GfxDevice;
    s_GfxDevice = device;
}

namespace
{
ScreenOrientationSource s_ScreenOrientationSource = nullptr;
}

void SetScreenOrientationSource(ScreenOrientationSource source)
{
    s_ScreenOrientationSource = source;
}

int GetScreenOrientationForDevice()
{
    return s_ScreenOrientationSource ? s_ScreenOrientationSource() : kPortrait;
}

void ReloadGfxResources(int flags)
{
    if (flags & kGfxReloadTextures)
        RunGfxReloadHook(kGfxReloadHookTextures);
    if (flags & kGfxReloadShaders)
        RunGfxReloadHook(kGfxReloadHookShaders);
    if (flags & kGfxReleaseRenderTextures)
        RunGfxReloadHook(kGfxReloadHookRenderTextures);
}

int DepthBitsToDepthFormat(int bits)
{
    if (bits <= 0)
        return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

Matrix4x4f GetGPUProjectionMatrix(const Matrix4x4f& matrix, bool invertY)
{
    Matrix4x4f result = matrix;
    // With no device installed the conversion below still runs.
    if (IsGfxDevice() && GetGfxDevice().UsesOpenGLTextureCoords())
        return result;
    // Elements are indexed as row + column * 4, so this negates row 1, the clip-space y.
    if (invertY)
        for (int column = 0; column < 4; ++column)
            result[1 + column * 4] = -result[1 + column * 4];
    // Row 2 becomes half of z plus half of w, which moves clip depth from -w..w to 0..w: z = -w
    // gives 0, z = w gives w. Row 3 must still be unmodified here.
    for (int column = 0; column < 4; ++column)
        result[2 + column * 4] = 0.5f * result[2 + column * 4] + 0.5f * result[3 + column * 4];
    return result;
}

namespace
{
std::atomic<GfxReloadFunction> s_ReloadHooks[kGfxReloadHookCount];
}

void SetGfxReloadHook(GfxReloadHook hook, GfxReloadFunction function)
{
    s_ReloadHooks[hook].store(function, std::memory_order_release);
}

void RunGfxReloadHook(GfxReloadHook hook)
{
    // The acquire load pairs with the release store in SetGfxReloadHook, so the function sees what
    // the installing thread wrote before it. One load into a local keeps the null test and the
    // call on the same pointer.
    if (GfxReloadFunction function = s_ReloadHooks[hook].load(std::memory_order_acquire))
        function();
}

namespace GfxQueuedFrames
{
namespace
{
int s_MaxQueuedFrames = -1;
}

int GetMaxQueuedFrames()
{
    return s_MaxQueuedFrames;
}

void SetMaxQueuedFrames(int frames)
{
    // Clamps to at most 10 and folds all negatives into -1: 12 gives 10, -5 gives -1, and 0 stays
    // 0.
    s_MaxQueuedFrames = frames >= 10 ? 10 : (frames < 0 ? -1 : frames);
}
} // namespace GfxQueuedFrames
