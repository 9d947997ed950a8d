// The internal calls of OrvikEngine.Texture, sorted by method name: sampling settings and the
// process-wide texture quality switches. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/TextureBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Vector2.h"

#include <mono/metadata/object.h>

namespace
{
// The receiver is asked for as a Texture, since these calls need nothing beyond that type. Null
// means the exception is pending; callers then return 0 or do nothing.
Texture* TextureOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Texture>(self);
}
} // namespace

static int OrvikEngine_Texture_GetNativeTextureID(ScriptingObject* self)
{
    Texture* texture = TextureOf(self);
    // The ID reaches scripts as a plain int. The 0 for a dead receiver is only a filler, because
    // the pending exception replaces it.
    return texture != nullptr ? static_cast<int>(texture->GetTextureID()) : 0;
}

static int OrvikEngine_Texture_Internal_GetHeight(ScriptingObject* self)
{
    Texture* texture = TextureOf(self);
    return texture != nullptr ? texture->GetDataHeight() : 0;
}

// The size crosses through a pointer instead of a return value. For a dead receiver it is not
// written at all, so the caller's vector keeps what it held.
static void OrvikEngine_Texture_Internal_GetTexelSize(ScriptingObject* self, Vector2f* size)
{
    if (Texture* texture = TextureOf(self))
        *size = Vector2f(texture->GetTexelSizeX(), texture->GetTexelSizeY());
}

static int OrvikEngine_Texture_Internal_GetWidth(ScriptingObject* self)
{
    Texture* texture = TextureOf(self);
    return texture != nullptr ? texture->GetDataWidth() : 0;
}

// The sampling getters read the settings structure directly, while their setters go through the
// texture's own methods and never write these fields from here.
static int OrvikEngine_Texture_get_anisoLevel(ScriptingObject* self)
{
    Texture* texture = TextureOf(self);
    return texture != nullptr ? texture->GetSettings().m_Aniso : 0;
}

// There is no receiver to resolve, as the mode is shared by all textures. Nothing here can leave a
// null-reference exception pending, which suits the raw entry in the table.
static int OrvikEngine_Texture_get_anisotropicFiltering()
{
    return Texture::GetGlobalAnisoMode();
}

static int OrvikEngine_Texture_get_filterMode(ScriptingObject* self)
{
    Texture* texture = TextureOf(self);
    return texture != nullptr ? texture->GetSettings().m_FilterMode : 0;
}

static int OrvikEngine_Texture_get_masterTextureLimit()
{
    return Texture::GetMasterTextureLimit();
}

static float OrvikEngine_Texture_get_mipMapBias(ScriptingObject* self)
{
    Texture* texture = TextureOf(self);
    return texture != nullptr ? texture->GetSettings().m_MipBias : 0.0f;
}

static int OrvikEngine_Texture_get_wrapMode(ScriptingObject* self)
{
    Texture* texture = TextureOf(self);
    return texture != nullptr ? texture->GetSettings().m_WrapMode : 0;
}

static void OrvikEngine_Texture_set_anisoLevel(ScriptingObject* self, int level)
{
    if (Texture* texture = TextureOf(self))
        texture->SetAnisoLevel(level);
}

// Registered as an ordinary call, unlike its getter, which is raw.
static void OrvikEngine_Texture_set_anisotropicFiltering(int mode)
{
    Texture::SetGlobalAnisoMode(mode);
}

// The mode arrives as a bare int and is passed on without a range check at this level; wrapMode
// and anisoLevel are handled the same way.
static void OrvikEngine_Texture_set_filterMode(ScriptingObject* self, int mode)
{
    if (Texture* texture = TextureOf(self))
        texture->SetFilterMode(mode);
}

// Changes one process-wide value, so it affects more than a single texture.
static void OrvikEngine_Texture_set_masterTextureLimit(int limit)
{
    Texture::SetMasterTextureLimit(limit);
}

static void OrvikEngine_Texture_set_mipMapBias(ScriptingObject* self, float bias)
{
    if (Texture* texture = TextureOf(self))
        texture->SetMipMapBias(bias);
}

static void OrvikEngine_Texture_set_wrapMode(ScriptingObject* self, int mode)
{
    if (Texture* texture = TextureOf(self))
        texture->SetWrapMode(mode);
}

// Only the two static getters are raw. A function that resolves a receiver may leave an exception
// pending and needs the ordinary form, so a raw entry has to change if its function ever starts to
// do so. Capitals sort before lower case, which puts GetNativeTextureID and the Internal_ names
// ahead of get_ and set_.
static const InternalCallEntry kTextureBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, GetNativeTextureID),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, Internal_GetHeight),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, Internal_GetTexelSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, Internal_GetWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, get_anisoLevel),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Texture, get_anisotropicFiltering),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, get_filterMode),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Texture, get_masterTextureLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, get_mipMapBias),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, get_wrapMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, set_anisoLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, set_anisotropicFiltering),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, set_filterMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, set_masterTextureLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, set_mipMapBias),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, set_wrapMode),
};

const InternalCallTable kTextureBindings = ORVIK_INTERNAL_CALL_TABLE(kTextureBindingsEntries);
