// PlayerSettings: the player's global settings (manager slot 0): start-up orientation, target
// resolution, rendering path, window defaults, run-in-background and the switches other parts of
// the engine read. Filling its slot opens the console. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

#include <string>

// The screen aspect ratios a build supports; all on by default.
struct AspectRatios
{
    static const char* GetTypeString() { return "AspectRatios"; }

    bool m_4_3;
    bool m_5_4;
    bool m_16_10;
    bool m_16_9;
    bool m_Others;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_4_3, "4:3");
        transfer.Transfer(m_5_4, "5:4");
        transfer.Transfer(m_16_10, "16:10");
        transfer.Transfer(m_16_9, "16:9");
        transfer.Transfer(m_Others, "Others");
        transfer.Align();
    }

    AspectRatios() : m_4_3(true), m_5_4(true), m_16_10(true), m_16_9(true), m_Others(true) {}
};

class PlayerSettings : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(PlayerSettings, GlobalGameManager)

    bool m_AndroidProfiler;
    // Start-up orientation: 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left.
    int m_DefaultScreenOrientation;
    int m_TargetDevice;
    int m_TargetPlatform;
    int m_TargetResolution; // 0 or 2: render at the screen's native scale
    std::string m_CompanyName;
    std::string m_ProductName;
    int m_DefaultScreenWidth;
    int m_DefaultScreenHeight;
    int m_DefaultScreenWidthWeb;
    int m_DefaultScreenHeightWeb;
    int m_RenderingPath; // the cameras' default rendering path, 0 to 2
    int m_DisplayResolutionDialog;
    bool m_DefaultIsFullScreen;
    bool m_UseAlphaInDashboard;
    bool m_RunInBackground;
    bool m_CaptureSingleScreen;
    bool m_OverrideIPodMusic; // the audio session leaves other apps' music playing
    bool m_UsePlayerLog;      // the console writer prints only when set
    AspectRatios m_SupportedAspectRatios;

    ORVIK_DECLARE_TRANSFER(PlayerSettings)

public:
    PlayerSettings(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override; // m_RenderingPath into 0..2

    int GetDefaultScreenOrientation() const { return m_DefaultScreenOrientation; }
    int GetTargetResolution() const { return m_TargetResolution; }
    int GetRenderingPath() const { return m_RenderingPath; }
    bool GetOverrideIPodMusic() const { return m_OverrideIPodMusic; }
    void SetOverrideIPodMusic(bool overrideMusic) { m_OverrideIPodMusic = overrideMusic; }
    bool GetUsePlayerLog() const { return m_UsePlayerLog; }
    bool GetRunInBackground() const { return m_RunInBackground; }
    void SetRunInBackground(bool runInBackground) { m_RunInBackground = runInBackground; }

    // The page URL and source value of a web-hosted player; always empty in this player.
    const std::string& GetAbsoluteURL() const { return m_AbsoluteURL; }
    const std::string& GetSrcValue() const { return m_SrcValue; }

protected:
    ~PlayerSettings() override {}

private:
    std::string m_AbsoluteURL;
    std::string m_SrcValue;
};

PlayerSettings& GetPlayerSettings(); // slot 0; callers run only while it is filled
