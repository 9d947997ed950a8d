// QualitySettings. Main thread.
#include "Runtime/Misc/QualitySettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Registers the class with the engine; ORVIK_IMPLEMENT_TRANSFER below stands after the Transfer
// template because it needs its definition.
ORVIK_IMPLEMENT_CLASS(QualitySettings);

// Every field with kMetaFlagSetting. A read starts at the mobile default level; AfterLoad then
// applies the stored preference.
template <class TransferFunction> void QualitySettings::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the binary record: four level indices, then the six
    // levels. Moving one shifts the fields behind it.
    Super::Transfer(transfer);
    transfer.Transfer(m_DefaultStandaloneQuality, "m_DefaultStandaloneQuality", kMetaFlagSetting);
    transfer.Transfer(m_DefaultWebPlayerQuality, "m_DefaultWebPlayerQuality", kMetaFlagSetting);
    transfer.Transfer(m_DefaultMobileQuality, "m_DefaultMobileQuality", kMetaFlagSetting);
    transfer.Transfer(m_EditorQuality, "m_EditorQuality", kMetaFlagSetting);
    // Each level is stored under its name, so changing a string in kLevelNames also changes a
    // stored field name.
    for (int level = 0; level < kLevelCount; ++level)
        transfer.Transfer(m_QualitySettings[level], GetLevelName(level), kMetaFlagSetting);
    // The stored m_EditorQuality is still read above to keep the stream in step, but its value is
    // dropped here: with 1 stored for mobile and 4 for the current level, the result is 1.
    if (TransferFunction::IsReading())
        m_EditorQuality = m_DefaultMobileQuality;
}
ORVIK_IMPLEMENT_TRANSFER(QualitySettings);

namespace
{
// AfterLoad reads and SetCurrentLevel writes under this one key.
const char* const kQualityPreferenceKey = "OrvikGraphicsQuality";
const int kDefaultLevel = QualitySettings::kGood;

const char* const kLevelNames[QualitySettings::kLevelCount] = {"Fastest", "Fast",      "Simple",
                                                               "Good",    "Beautiful", "Fantastic"};

// pixelLightCount, shadows, shadowResolution, shadowCascades, shadowDistance, blendWeights,
// textureQuality, anisotropicTextures, antiAliasing, syncToVBL, softParticles, softVegetation.
const QualitySetting kDefaultLevels[QualitySettings::kLevelCount] = {
    {0, 0, 0, 1, 30.0f, 1, 1, 0, 0, false, false, false}, {0, 0, 0, 1, 30.0f, 2, 0, 0, 0, false, false, false},
    {1, 1, 0, 1, 30.0f, 2, 0, 1, 0, false, false, false}, {2, 2, 1, 2, 100.0f, 2, 0, 1, 0, true, false, true},
    {3, 2, 2, 2, 150.0f, 4, 0, 2, 2, true, true, true},   {4, 2, 2, 4, 300.0f, 4, 0, 2, 2, true, true, true},
};

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// Cascades and blend weights come in 1, 2 or 4.
int ToOneTwoOrFour(int value)
{
    if (value < 1)
        return 1;
    if (value > 4)
        return 4;
    // Of the values left, 1 to 4, just 3 is not allowed, and it goes down to 2.
    return value == 3 ? 2 : value;
}

float NotNegative(float value)
{
    // Written so that NaN becomes 0 as well.
    return value >= 0.0f ? value : 0.0f;
}
} // namespace

QualitySettings::QualitySettings(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
    // Gives m_EditorQuality a valid index from the start, because GetCurrent uses it unchecked.
    Reset();
}

const char* QualitySettings::GetLevelName(int level)
{
    return kLevelNames[level];
}

void QualitySettings::Reset()
{
    m_DefaultStandaloneQuality = kDefaultLevel;
    m_DefaultWebPlayerQuality = kDefaultLevel;
    m_DefaultMobileQuality = kDefaultLevel;
    m_EditorQuality = kDefaultLevel;
    for (int level = 0; level < kLevelCount; ++level)
        m_QualitySettings[level] = kDefaultLevels[level];
}

void QualitySettings::CheckConsistency()
{
    // All six levels are corrected, not just the current one, since a later level change applies
    // their values without checking them again.
    for (QualitySetting& level : m_QualitySettings)
    {
        // Pixel lights have a lower bound alone: -2 becomes 0, while 9 stays 9.
        if (level.m_PixelLightCount < 0)
            level.m_PixelLightCount = 0;
        level.m_Shadows = Clamp(level.m_Shadows, 0, 2);
        level.m_ShadowResolution = Clamp(level.m_ShadowResolution, 0, 2);
        level.m_ShadowCascades = ToOneTwoOrFour(level.m_ShadowCascades);
        level.m_BlendWeights = ToOneTwoOrFour(level.m_BlendWeights);
        level.m_ShadowDistance = NotNegative(level.m_ShadowDistance);
        level.m_TextureQuality = Clamp(level.m_TextureQuality, 0, 3);
        level.m_AnisotropicTextures = Clamp(level.m_AnisotropicTextures, 0, 3);
    }
    // This index selects the entry GetCurrent returns, so a loaded 6 must become 5 before anything
    // reads the current level.
    m_EditorQuality = Clamp(m_EditorQuality, 0, kLevelCount - 1);
}

void QualitySettings::AfterLoad(AfterLoadMode mode)
{
    // The loaded level is the fallback when no preference is stored. The clamp follows the lookup
    // because a preference can hold a number outside the levels: 9 gives 5 and -3 gives 0.
    m_EditorQuality = Clamp(PlayerPrefs::GetInt(kQualityPreferenceKey, m_EditorQuality), 0, kLevelCount - 1);
    // There is no earlier level to compare with, and false keeps a load from requesting the
    // resolution again.
    ApplySettings(-1, false);
}

void QualitySettings::SetCurrentLevel(int level, bool applyExpensiveChanges)
{
    level = Clamp(level, 0, kLevelCount - 1);
    // Compared after clamping, so asking for 6 while at 5 is no change and writes no preference.
    if (level == m_EditorQuality)
        return;
    // Saved before the overwrite: ApplySettings finds the new level through m_EditorQuality and
    // can learn the old one just from its argument.
    const int previousLevel = m_EditorQuality;
    m_EditorQuality = level;
    PlayerPrefs::SetInt(kQualityPreferenceKey, level);
    ApplySettings(previousLevel, applyExpensiveChanges);
}

void QualitySettings::ApplySettings(int previousLevel, bool applyExpensiveChanges)
{
    const QualitySetting& current = GetCurrent();
    // Both texture settings are global state, set on each call before the early returns.
    Texture::SetGlobalAnisoMode(current.m_AnisotropicTextures);
    Texture::SetMasterTextureLimit(current.m_TextureQuality);
    if (!applyExpensiveChanges)
        return;
    // With -1 there is nothing to compare, so an expensive apply goes straight to the request. The
    // test also guards the array index.
    if (previousLevel >= 0 && previousLevel < kLevelCount)
    {
        const QualitySetting& previous = m_QualitySettings[previousLevel];
        // With the default values, going from level 4 to 5 keeps anti-aliasing 2 and vertical sync
        // on, so the window is left alone; going from 3 to 4 changes anti-aliasing from 0 to 2 and
        // requests it.
        if (previous.m_AntiAliasing == current.m_AntiAliasing && previous.m_SyncToVBL == current.m_SyncToVBL)
            return;
    }
    // The multisample count and vertical sync are part of the window's set-up.
    ScreenManager& screen = GetScreenManager();
    // Size, mode and refresh rate go back unchanged; the call is made for the new window set-up it
    // brings.
    screen.SetResolution(screen.GetWidth(), screen.GetHeight(), screen.IsFullScreen(),
                         screen.GetCurrentResolution().m_RefreshRate);
}

// Like the other setters, this writes into the current level's own entry, so the value is still
// there when that level is chosen again. No setter stores a preference or calls ApplySettings.
void QualitySettings::SetPixelLightCount(int count)
{
    m_QualitySettings[m_EditorQuality].m_PixelLightCount = count;
}

void QualitySettings::SetShadowDistance(float distance)
{
    m_QualitySettings[m_EditorQuality].m_ShadowDistance = NotNegative(distance);
}

void QualitySettings::SetShadowCascades(int cascades)
{
    m_QualitySettings[m_EditorQuality].m_ShadowCascades = ToOneTwoOrFour(cascades);
}

void QualitySettings::SetSoftVegetation(bool enabled)
{
    m_QualitySettings[m_EditorQuality].m_SoftVegetation = enabled;
}

QualitySettings& GetQualitySettings()
{
    return *static_cast<QualitySettings*>(GetManagerFromContext(ManagerContext::kQualitySettings));
}
