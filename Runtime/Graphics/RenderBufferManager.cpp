// RenderBufferManager: borrowing, giving back and freeing idle temporary render textures.
// Main thread.
#include "Runtime/Graphics/RenderBufferManager.h"

#include "External/shaderlang/Library/Pass.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>

namespace
{
// Lends out temporary render textures and reuses those given back when every requested property
// matches. A texture's instance ID moves from the free list to the taken set when borrowed and
// back, stamped with the frame, when released. GarbageCollect advances the frame counter and
// destroys entries left idle too long, so it has to be called regularly for ageing to work. The
// manager is created on first use and destroyed by the cleanup function.
RenderBufferManager* s_Manager = nullptr;
// Kept outside the manager, so it survives cleanup; while null, requests that need the camera size
// return null.
RenderBufferManager::CameraPixelSizeSource s_CameraPixelSizeSource = nullptr;
// Given back this many frames ago or fewer: still reusable.
const int kMaxIdleFrames = 15;
} // namespace

RenderBufferManager::RenderBufferManager() : m_Frame(0), m_CreatedCount(0) {}

RenderBufferManager::~RenderBufferManager()
{
    ReleaseAll();
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat,
                                                  bool isCube, bool isPowerOfTwo)
{
    if (colorFormat == kRTFormatDefault)
        colorFormat = IsGfxDevice() ? GetGfxDevice().GetDefaultRenderTextureFormat() : kRTFormatARGB32;

    if (width < 1 || height < 1)
    {
        if (isCube)
            return nullptr;
        float cameraWidth = 0.0f;
        float cameraHeight = 0.0f;
        if (!s_CameraPixelSizeSource || !s_CameraPixelSizeSource(cameraWidth, cameraHeight))
            return nullptr;
        // Only -1 stands for the camera's size, rounded to the nearest pixel: 639.6 becomes 640.
        if (width == -1)
            width = static_cast<int>(cameraWidth + 0.5f);
        if (height == -1)
            height = static_cast<int>(cameraHeight + 0.5f);
    }
    // A cube needs square power-of-two faces: 128 x 128 passes, 100 x 100 returns null.
    if (isCube && (!IsPowerOfTwo(width) || width != height))
        return nullptr;

    for (size_t i = 0; i < m_Free.size(); ++i)
    {
        // The list holds IDs rather than pointers, so a texture destroyed elsewhere is looked up
        // as null and skipped.
        RenderTexture* texture = ObjectDynamicCast<RenderTexture>(LookupObjectByInstanceIdNoLock(m_Free[i].m_InstanceID));
        if (!texture || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat ||
            texture->GetIsCubemap() != isCube || texture->GetIsPowerOfTwo() != isPowerOfTwo ||
            texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        // The ID must be copied before the erase, which shifts later entries into slot i.
        m_Taken.insert(m_Free[i].m_InstanceID);
        m_Free.erase(m_Free.begin() + static_cast<std::ptrdiff_t>(i));
        TextureSettings& settings = texture->GetSettings();
        // The previous borrower may have changed the sampling settings, so they go back to
        // defaults with clamping.
        settings.Reset();
        settings.m_WrapMode = kTexWrapClamp;
        return texture;
    }

    ++m_CreatedCount;
    RenderTexture* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassId(RenderTexture::kClassID, 0, nullptr, kCreateObjectDefault));
    if (!texture)
        return nullptr;
    texture->Reset();
    texture->SetIsPowerOfTwo(isPowerOfTwo);
    texture->SetHideFlags(4);
    texture->SetName(("TempBuffer " + std::to_string(m_CreatedCount)).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetIsCubemap(isCube);
    // Called after the size, formats and cube flag are in place, so that it sees the final values.
    texture->AfterLoad(kAfterLoadMadeByCode);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (!texture)
        return;
    const int id = texture->GetInstanceID();
    // Erasing nothing means the texture was not on loan; this also stops a second release from
    // listing it twice as free.
    if (m_Taken.erase(id) == 0)
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", id);
        return;
    }
    m_Free.push_back(FreeEntry{m_Frame, id});
}

void RenderBufferManager::GarbageCollect()
{
    ++m_Frame;
    // Destroying may run arbitrary destructors; collect first, then destroy.
    std::vector<int> idle;
    size_t kept = 0;
    for (const FreeEntry& entry : m_Free)
    {
        // A texture given back at frame 10 survives frame 25 (15 idle) and goes at 26; an entry
        // stamped ahead of the counter goes too.
        if (m_Frame - entry.m_Frame > kMaxIdleFrames || entry.m_Frame > m_Frame)
            idle.push_back(entry.m_InstanceID);
        else
            m_Free[kept++] = entry;
    }
    m_Free.resize(kept);
    for (int id : idle)
        DestroyEngineObject(LookupObjectByInstanceIdNoLock(id));
}

void RenderBufferManager::ReleaseAll()
{
    // The grab pass's texture goes with the rest; it must not be given back later.
    ShaderLang::ForgetGrabTexture();
    // Textures still on loan are destroyed too, so borrowers must not use their pointers
    // afterwards. The IDs are copied out and both containers emptied before the first destruction.
    std::vector<int> ids(m_Taken.begin(), m_Taken.end());
    for (const FreeEntry& entry : m_Free)
        ids.push_back(entry.m_InstanceID);
    m_Taken.clear();
    m_Free.clear();
    for (int id : ids)
        DestroyEngineObject(LookupObjectByInstanceIdNoLock(id));
}

void RenderBufferManager::SetCameraPixelSizeSource(CameraPixelSizeSource source)
{
    s_CameraPixelSizeSource = source;
}

RenderBufferManager& GetRenderBufferManager()
{
    if (!s_Manager)
        s_Manager = new RenderBufferManager();
    return *s_Manager;
}

void InitializeRenderBufferManager()
{
    GetRenderBufferManager();
}

void CleanupRenderBufferManager()
{
    // The destructor runs ReleaseAll while s_Manager is still set; clearing it afterwards lets a
    // later request build a new manager.
    delete s_Manager;
    s_Manager = nullptr;
}
