// PlayerSettings. Main thread.
#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"

ORVIK_IMPLEMENT_CLASS(PlayerSettings);

PlayerSettings::PlayerSettings(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
    Reset();
}

void PlayerSettings::Reset()
{
    m_AndroidProfiler = false;
    m_DefaultScreenOrientation = 0;
    m_TargetDevice = 2;
    m_TargetPlatform = 1;
    m_TargetResolution = 0;
    m_CompanyName.clear();
    m_ProductName.clear();
    m_DefaultScreenWidth = 1024;
    m_DefaultScreenHeight = 768;
    m_DefaultScreenWidthWeb = 600;
    m_DefaultScreenHeightWeb = 450;
    m_RenderingPath = 1;
    m_DisplayResolutionDialog = 1;
    m_DefaultIsFullScreen = false;
    m_UseAlphaInDashboard = false;
    m_RunInBackground = false;
    m_CaptureSingleScreen = false;
    m_OverrideIPodMusic = false;
    m_UsePlayerLog = true;
    m_SupportedAspectRatios = AspectRatios();
}

void PlayerSettings::CheckConsistency()
{
    if (m_RenderingPath < 0)
        m_RenderingPath = 0;
    else if (m_RenderingPath > 2)
        m_RenderingPath = 2;
}

PlayerSettings& GetPlayerSettings()
{
    return *static_cast<PlayerSettings*>(GetManagerFromContext(ManagerContext::kPlayerSettings));
}
