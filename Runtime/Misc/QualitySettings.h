// QualitySettings: the global manager of the six graphics quality levels, "Fastest" to
// "Fantastic", and the index of the current one (slot 13). Rendering reads the current level's
// values; the chosen level persists in the user preferences under "OrvikGraphicsQuality".
// Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/TypeTree.h"

// One quality level.
struct QualitySetting
{
    static const char* GetTypeString() { return "QualitySetting"; }

    int m_PixelLightCount;
    int m_Shadows;          // 0 none, 1 hard only, 2 all
    int m_ShadowResolution; // 0 to 2
    int m_ShadowCascades;   // 1, 2 or 4
    float m_ShadowDistance; // world units
    int m_BlendWeights;     // bones per vertex: 1, 2 or 4
    int m_TextureQuality;   // mip levels skipped, 0 to 3
    int m_AnisotropicTextures;
    int m_AntiAliasing;
    // The booleans lie in this order in memory, but are transferred soft particles first.
    bool m_SyncToVBL;
    bool m_SoftParticles;
    bool m_SoftVegetation;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PixelLightCount, "pixelLightCount");
        transfer.Transfer(m_Shadows, "shadows");
        transfer.Transfer(m_ShadowResolution, "shadowResolution");
        transfer.Transfer(m_ShadowCascades, "shadowCascades");
        transfer.Transfer(m_ShadowDistance, "shadowDistance");
        transfer.Transfer(m_BlendWeights, "blendWeights");
        transfer.Transfer(m_TextureQuality, "textureQuality");
        transfer.Transfer(m_AnisotropicTextures, "anisotropicTextures");
        transfer.Transfer(m_AntiAliasing, "antiAliasing");
        transfer.Transfer(m_SoftParticles, "softParticles");
        transfer.Transfer(m_SoftVegetation, "softVegetation", kMetaFlagSetting | kMetaFlagHidden);
        transfer.Transfer(m_SyncToVBL, "syncToVBL");
        transfer.Align();
    }
};

class QualitySettings : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(QualitySettings, GlobalGameManager)

public:
    enum
    {
        kFastest = 0,
        kFast,
        kSimple,
        kGood,
        kBeautiful,
        kFantastic,
        kLevelCount,
    };

private:
    int m_DefaultStandaloneQuality;
    int m_DefaultWebPlayerQuality;
    int m_DefaultMobileQuality; // the current level after a read, until the preference applies
    int m_EditorQuality;        // the current level
    QualitySetting m_QualitySettings[kLevelCount];

    ORVIK_DECLARE_TRANSFER(QualitySettings)

public:
    QualitySettings(BaseAllocator* allocator, ObjectCreationMode mode);

    // Current level: the preference "OrvikGraphicsQuality" when stored, else the loaded one;
    // clamped to the levels. Then applies it.
    void AfterLoad(AfterLoadMode mode) override;
    // Brings every level's values into their allowed ranges, and the current level into 0..5.
    void CheckConsistency() override;
    void Reset() override; // the six default levels, current level 3

    static const char* GetLevelName(int level); // "Fastest" ... "Fantastic"; level in range

    int GetCurrentLevel() const { return m_EditorQuality; }
    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_EditorQuality]; }
    const QualitySetting& GetLevel(int level) const { return m_QualitySettings[level]; } // level in range

    // Clamps the level to 0..5; a change is stored in the preferences and applied. With
    // applyExpensiveChanges a change of anti-aliasing or vertical sync requests the current
    // resolution again, so the window is set up anew in the next frame.
    void SetCurrentLevel(int level, bool applyExpensiveChanges);
    // Applies the current level; previousLevel -1 when there was none.
    void ApplySettings(int previousLevel, bool applyExpensiveChanges);

    // Setters of the current level's values.
    void SetPixelLightCount(int count);
    void SetShadowDistance(float distance); // below 0 becomes 0
    void SetShadowCascades(int cascades);   // to 1, 2 or 4
    void SetSoftVegetation(bool enabled);

protected:
    ~QualitySettings() override {}
};

QualitySettings& GetQualitySettings(); // slot 13; callers run only while it is filled
