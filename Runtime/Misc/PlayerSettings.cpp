// PlayerSettings. Main thread.
#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS(PlayerSettings);

// Strings pad themselves to 4 bytes.
template <class TransferFunction> void PlayerSettings::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout. Moving, adding or removing one shifts
    // everything behind it, and existing data would be read into the wrong fields.
    Super::Transfer(transfer);
    transfer.Transfer(m_AndroidProfiler, "AndroidProfiler");
    // The single bool takes one byte; three bytes of padding put the next int at offset 4.
    transfer.Align();
    transfer.Transfer(m_DefaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(m_TargetDevice, "targetDevice");
    transfer.Transfer(m_TargetPlatform, "targetPlatform");
    transfer.Transfer(m_TargetResolution, "targetResolution");
    // Four ints have just been written from offset 4, so this adds no bytes.
    transfer.Align();
    transfer.Transfer(m_CompanyName, "companyName");
    transfer.Transfer(m_ProductName, "productName");
    transfer.Transfer(m_DefaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(m_DefaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(m_DefaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(m_DefaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_DisplayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(m_DefaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(m_UseAlphaInDashboard, "useAlphaInDashboard");
    transfer.Transfer(m_RunInBackground, "runInBackground");
    transfer.Transfer(m_CaptureSingleScreen, "captureSingleScreen");
    transfer.Transfer(m_OverrideIPodMusic, "Override IPod Music");
    transfer.Transfer(m_UsePlayerLog, "usePlayerLog");
    // Six bools take 6 bytes and are padded to 8. The aspect ratios then align themselves, five
    // bytes to 8.
    transfer.Align();
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
}
ORVIK_IMPLEMENT_TRANSFER(PlayerSettings);

PlayerSettings::PlayerSettings(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
    // The scalar fields have no initialisers, so a new field must get its value in Reset or it
    // starts undefined.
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
    // A temporary from the default constructor turns all five ratios on.
    m_SupportedAspectRatios = AspectRatios();
}

void PlayerSettings::CheckConsistency()
{
    // Transfer accepts any stored int, so the range holds only once this has run after a read: 5
    // becomes 2 and -1 becomes 0.
    if (m_RenderingPath < 0)
        m_RenderingPath = 0;
    else if (m_RenderingPath > 2)
        m_RenderingPath = 2;
}

PlayerSettings& GetPlayerSettings()
{
    // The cast is unchecked: the slot must hold a PlayerSettings.
    return *static_cast<PlayerSettings*>(GetManagerFromContext(ManagerContext::kPlayerSettings));
}
