// The internal calls of OrvikEngine.QualitySettings, sorted by method name: the quality levels,
// the current level's values and the texture-wide and device-wide settings. Main thread.
#include "Runtime/Export/QualitySettingsBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/QueuedFrames.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/QualitySettings.h"

#include <mono/metadata/object.h>

namespace
{
// Null before the global managers are loaded (a runtime started without player data).
QualitySettings* Settings()
{
    // The cast is unchecked, so the slot named here must hold a QualitySettings. The pointer is
    // looked up on every call and not cached, so calls made before the managers exist do not spoil
    // later ones.
    return static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
}
} // namespace

// The step is not clamped here: at level 0 this asks for level -1, and what becomes of that is up
// to SetCurrentLevel. The second argument is false for both step calls but true in
// set_currentLevel, a difference to keep when editing either.
static void OrvikEngine_QualitySettings_DecreaseLevel()
{
    if (QualitySettings* settings = Settings())
        settings->SetCurrentLevel(settings->GetCurrentLevel() - 1, false);
}

// Likewise unclamped: from level 2 it asks for level 3 whether or not such a level exists.
static void OrvikEngine_QualitySettings_IncreaseLevel()
{
    if (QualitySettings* settings = Settings())
        settings->SetCurrentLevel(settings->GetCurrentLevel() + 1, false);
}

// A texture-wide value held by Texture, not by a quality level, so it needs no manager and has no
// null case.
static int OrvikEngine_QualitySettings_get_anisotropicFiltering()
{
    return Texture::GetGlobalAnisoMode();
}

// The 0 given without a manager cannot be told apart from a real level 0.
static int OrvikEngine_QualitySettings_get_currentLevel()
{
    QualitySettings* settings = Settings();
    return settings != nullptr ? settings->GetCurrentLevel() : 0;
}

static int OrvikEngine_QualitySettings_get_masterTextureLimit()
{
    return Texture::GetMasterTextureLimit();
}

// Read from the device's frame queue settings, again without the manager.
static int OrvikEngine_QualitySettings_get_maxQueuedFrames()
{
    return GfxQueuedFrames::GetMaxQueuedFrames();
}

// Taken from the current level's record, so the same call can answer differently after a level
// change. The other getters that use GetCurrent() behave the same way.
static int OrvikEngine_QualitySettings_get_pixelLightCount()
{
    QualitySettings* settings = Settings();
    return settings != nullptr ? settings->GetCurrent().m_PixelLightCount : 0;
}

static int OrvikEngine_QualitySettings_get_shadowCascades()
{
    QualitySettings* settings = Settings();
    return settings != nullptr ? settings->GetCurrent().m_ShadowCascades : 0;
}

// Without a manager the int 0 converts to 0.0f in the conditional expression.
static float OrvikEngine_QualitySettings_get_shadowDistance()
{
    QualitySettings* settings = Settings();
    return settings != nullptr ? settings->GetCurrent().m_ShadowDistance : 0;
}

static mono_bool OrvikEngine_QualitySettings_get_softVegetation()
{
    QualitySettings* settings = Settings();
    return settings != nullptr ? settings->GetCurrent().m_SoftVegetation : 0;
}

// The mode arrives as a plain int and is handed on as it is, with no range check at this level.
static void OrvikEngine_QualitySettings_set_anisotropicFiltering(int mode)
{
    Texture::SetGlobalAnisoMode(mode);
}

// Sets the level outright, where the step calls work from the current one.
static void OrvikEngine_QualitySettings_set_currentLevel(int level)
{
    if (QualitySettings* settings = Settings())
        settings->SetCurrentLevel(level, true);
}

static void OrvikEngine_QualitySettings_set_masterTextureLimit(int limit)
{
    Texture::SetMasterTextureLimit(limit);
}

static void OrvikEngine_QualitySettings_set_maxQueuedFrames(int frames)
{
    GfxQueuedFrames::SetMaxQueuedFrames(frames);
}

// The getter reads the level's field directly, but the write goes through the settings' own
// setter. Writing the field here would bypass whatever else that setter does. The shadow and
// vegetation setters follow the same pattern.
static void OrvikEngine_QualitySettings_set_pixelLightCount(int count)
{
    if (QualitySettings* settings = Settings())
        settings->SetPixelLightCount(count);
}

static void OrvikEngine_QualitySettings_set_shadowCascades(int cascades)
{
    if (QualitySettings* settings = Settings())
        settings->SetShadowCascades(cascades);
}

static void OrvikEngine_QualitySettings_set_shadowDistance(float distance)
{
    if (QualitySettings* settings = Settings())
        settings->SetShadowDistance(distance);
}

// mono_bool is an integer type, so the comparison turns any nonzero value into true before it
// reaches the native bool.
static void OrvikEngine_QualitySettings_set_softVegetation(mono_bool enabled)
{
    if (QualitySettings* settings = Settings())
        settings->SetSoftVegetation(enabled != 0);
}

// Ordered by character code, which puts the capitalised level calls before the get_ and set_
// names.
static const InternalCallEntry kQualitySettingsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, DecreaseLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, IncreaseLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, get_anisotropicFiltering),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, get_currentLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, get_masterTextureLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, get_maxQueuedFrames),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, get_pixelLightCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, get_shadowCascades),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, get_shadowDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, get_softVegetation),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, set_anisotropicFiltering),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, set_currentLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, set_masterTextureLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, set_maxQueuedFrames),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, set_pixelLightCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, set_shadowCascades),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, set_shadowDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, QualitySettings, set_softVegetation),
};

// A const at namespace scope is local to its file in C++ unless it is declared extern, so the
// include of this unit's own header has to stay.
const InternalCallTable kQualitySettingsBindings = ORVIK_INTERNAL_CALL_TABLE(kQualitySettingsBindingsEntries);
