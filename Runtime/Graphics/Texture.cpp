// Texture: settings, users, the global anisotropy mode, the master texture limit and reloads.
#include "Runtime/Graphics/Texture.h"

#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <atomic>

namespace
{
// The starting values matter: setting the mode or limit to what it already is returns early,
// without applying anything.
int s_GlobalAnisoMode = Texture::kAnisotropicDisable;
int s_MasterTextureLimit = 0;
// IDs without a device (data build, tests without a context): nothing is uploaded under them.
std::atomic<uint32_t> s_DevicelessTextureID{0};

// Every texture instance ID, resolved (from memory, else loaded), in ascending ID order.
template <class Function> void ForEachTexture(Function function)
{
    // The IDs are collected first and resolved afterwards, as resolving can load objects. The null
    // and type tests skip IDs that no longer give a texture.
    std::vector<int> ids;
    Object::FindInstanceIdsOfClass(kClassIDTexture, &ids);
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
    {
        Object* object = LookupOrLoadObjectThreadSafe(id);
        if (object != nullptr && object->IsDerivedFrom(kClassIDTexture))
            function(static_cast<Texture&>(*object));
    }
}
} // namespace

Texture::Texture(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_TextureID(NewTextureID())
{
    SetGfxReloadHook(kGfxReloadHookTextures, &Texture::ReloadAll);
}

Texture::~Texture()
{
    // A user may take itself out while told; walk a copy.
    const std::vector<TextureUser*> users = m_Users;
    // Emptied before the calls, so a user that calls RemoveUser from its callback finds nothing to
    // remove.
    m_Users.clear();
    // The derived part is already destroyed here, so a user may use the reference for identity but
    // must not call the pure virtual methods.
    for (TextureUser* user : users)
        user->OnTextureDestroyed(*this);
}

uint32_t Texture::NewTextureID()
{
    if (IsGfxDevice())
        return GetGfxDevice().NewTextureID();
    // fetch_add returns the old value, so the first ID is 1, not 0. The counter is atomic because
    // the loading thread makes textures too; relaxed order is enough, as only uniqueness matters.
    return s_DevicelessTextureID.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TextureID, GetDimension(), HasMipMap());
    // Walks the live list, so SetMipBias must not add or remove users of this texture.
    for (TextureUser* user : m_Users)
        user->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::SetFilterMode(int mode)
{
    // Clamped before the comparison: asking for 7 while 2 is stored counts as no change.
    mode = std::clamp(mode, 0, 2);
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    mode = std::clamp(mode, 0, 1);
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::AddUser(TextureUser& user)
{
    // Compares addresses, so a user is listed once however often it is added, and one RemoveUser
    // takes it out. The list does not own its users.
    if (std::find(m_Users.begin(), m_Users.end(), &user) == m_Users.end())
        m_Users.push_back(&user);
}

void Texture::AddUserBefore(TextureUser& user, const TextureUser& next)
{
    // A user already listed keeps its place. Otherwise, with users A and B, adding C before B
    // gives A, C, B.
    if (std::find(m_Users.begin(), m_Users.end(), &user) != m_Users.end())
        return;
    m_Users.insert(std::find(m_Users.begin(), m_Users.end(), &next), &user);
}

void Texture::RemoveUser(TextureUser& user)
{
    m_Users.erase(std::remove(m_Users.begin(), m_Users.end(), &user), m_Users.end());
}

int Texture::GetGlobalAnisoMode()
{
    return s_GlobalAnisoMode;
}

void Texture::SetGlobalAnisoMode(int mode)
{
    if (mode == s_GlobalAnisoMode)
        return;
    s_GlobalAnisoMode = mode;
    // Limits by mode: disabled 1 and 1, enabled 1 and 16, forced 9 and 16. They are set before the
    // walk so that each texture's settings are applied under the new limits.
    SetAnisoLimits(mode == kAnisotropicForceEnable ? 9 : 1, mode != kAnisotropicDisable ? 16 : 1);
    ForEachTexture([](Texture& texture) { texture.ApplySettings(); });
}

int Texture::GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void Texture::SetMasterTextureLimit(int limit)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the walk, so an upload that asks for the limit gets the new one.
    s_MasterTextureLimit = limit;
    ForEachTexture([](Texture& texture) { texture.ReuploadToDevice(); });
}

void Texture::ReloadAll()
{
    ForEachTexture([](Texture& texture) { texture.ReuploadToDevice(); });
}
