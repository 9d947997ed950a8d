// The internal calls of OrvikEngine.QualitySettings, sorted by method name: the quality levels,
// the current level's values and the texture-wide and device-wide settings. Main thread.
#include "Runtime/Export/QualitySettingsBindings.h"

#include "Runtime/GfxDevice/QueuedFrames.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/QualitySettings.h"

#include <mono/metadata/object.h>

static void OrvikEngine_QualitySettings_DecreaseLevel()
{
    QualitySettings& settings = GetQualitySettings();
    settings.SetCurrentLevel(settings.GetCurrentLevel() - 1, false);
}

static void OrvikEngine_QualitySettings_IncreaseLevel()
{
    QualitySettings& settings = GetQualitySettings();
    settings.SetCurrentLevel(settings.GetCurrentLevel() + 1, false);
}

static int OrvikEngine_QualitySettings_get_anisotropicFiltering()
{
    return Texture::GetGlobalAnisoMode();
}

static int OrvikEngine_QualitySettings_get_currentLevel()
{
    return GetQualitySettings().GetCurrentLevel();
}

static int OrvikEngine_QualitySettings_get_masterTextureLimit()
{
    return Texture::GetMasterTextureLimit();
}

static int OrvikEngine_QualitySettings_get_maxQueuedFrames()
{
    return GfxQueuedFrames::GetMaxQueuedFrames();
}

static int OrvikEngine_QualitySettings_get_pixelLightCount()
{
    return GetQualitySettings().GetCurrent().m_PixelLightCount;
}

static int OrvikEngine_QualitySettings_get_shadowCascades()
{
    return GetQualitySettings().GetCurrent().m_ShadowCascades;
}

static float OrvikEngine_QualitySettings_get_shadowDistance()
{
    return GetQualitySettings().GetCurrent().m_ShadowDistance;
}

static mono_bool OrvikEngine_QualitySettings_get_softVegetation()
{
    return GetQualitySettings().GetCurrent().m_SoftVegetation;
}

static void OrvikEngine_QualitySettings_set_anisotropicFiltering(int mode)
{
    Texture::SetGlobalAnisoMode(mode);
}

static void OrvikEngine_QualitySettings_set_currentLevel(int level)
{
    GetQualitySettings().SetCurrentLevel(level, true);
}

static void OrvikEngine_QualitySettings_set_masterTextureLimit(int limit)
{
    Texture::SetMasterTextureLimit(limit);
}

static void OrvikEngine_QualitySettings_set_maxQueuedFrames(int frames)
{
    GfxQueuedFrames::SetMaxQueuedFrames(frames);
}

static void OrvikEngine_QualitySettings_set_pixelLightCount(int count)
{
    GetQualitySettings().SetPixelLightCount(count);
}

static void OrvikEngine_QualitySettings_set_shadowCascades(int cascades)
{
    GetQualitySettings().SetShadowCascades(cascades);
}

static void OrvikEngine_QualitySettings_set_shadowDistance(float distance)
{
    GetQualitySettings().SetShadowDistance(distance);
}

static void OrvikEngine_QualitySettings_set_softVegetation(mono_bool enabled)
{
    GetQualitySettings().SetSoftVegetation(enabled != 0);
}

static const InternalCallEntry kEntries[] = {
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

const InternalCallTable kQualitySettingsBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
