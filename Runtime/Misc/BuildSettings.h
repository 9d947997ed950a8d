// BuildSettings: the global manager that describes the build (slot 11): the scene paths in build
// order and the data file that holds each level, the feature switches the build was made with,
// and the engine version the data was built with, as text and as a packed number.
// VersionStringToNumber packs version texts into numbers that compare in release order.
// Main thread; VersionStringToNumber is reentrant and may run on any thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

#include <cstdint>
#include <string>
#include <vector>

// "1.6.0" -> 0x01608000, "3.2.0a1" -> 0x03204001, "12.1.3b10" -> 0x12136010, "3" -> 0x03008000.
// Nibbles from the top: major tens, major units, minor, patch, release type (2 d, 4 a, 6 b, 8 f
// or r; 0 for any other letter), then three build digits. One digit each for minor and patch;
// a missing part is 0 and a text that ends without a type letter counts as a release ("r").
// Empty text gives 0.
uint32_t VersionStringToNumber(const std::string& text);

class BuildSettings : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(BuildSettings, GlobalGameManager)

    std::vector<std::string> m_Levels; // scene paths in build order
    bool m_HasRenderTexture;
    bool m_HasShadows;
    bool m_EnableDynamicBatching;
    bool m_IsDebugBuild;
    std::string m_Version; // engine version the data was built with

    ORVIK_DECLARE_TRANSFER(BuildSettings)

public:
    BuildSettings(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    // Rebuilds the level file names and the version number from the loaded fields.
    void AfterLoad(AfterLoadMode mode) override;

    // Data file of the level at index: "mainData" for 0, "level<index - 1>" after it; "" out of
    // range. Valid once the settings are loaded.
    std::string GetLevelFileName(int index) const;
    // First level whose scene file name without folder and extension equals name, ASCII case
    // ignored ("menu" finds "Levels/Menu.lvl"); -1 when none.
    int GetLevelIndexByName(const std::string& name) const;
    // The scene file name of the level without folder and extension; "" out of range.
    std::string GetLevelName(int index) const;
    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }

    bool HasRenderTexture() const { return m_HasRenderTexture; }
    bool HasShadows() const { return m_HasShadows; }
    // False: renderers are never combined by transforming their vertices (static batches still are).
    bool GetEnableDynamicBatching() const { return m_EnableDynamicBatching; }
    void SetEnableDynamicBatching(bool enable) { m_EnableDynamicBatching = enable; }
    bool IsDebugBuild() const { return m_IsDebugBuild; }
    const std::string& GetVersion() const { return m_Version; }
    uint32_t GetVersionNumber() const { return m_VersionNumber; }

protected:
    ~BuildSettings() override {}

private:
    void RebuildLevelFileNames();

    std::vector<std::string> m_LevelFileNames;
    uint32_t m_VersionNumber; // VersionStringToNumber(m_Version)
};

BuildSettings& GetBuildSettings(); // slot 11; callers run only while it is filled
