// LogSites: the fixed source positions that some console lines carry instead of where they are
// written. Log filters and tests match those lines as they have always stood, so the positions
// must not move with the code; they are kept here, in one table, named by what they report. A
// position may name a file this checkout does not have, or a line past the end of one it has:
// it is a label, not a reference.
#pragma once

#include "Runtime/Utilities/LogAssert.h"

#include <string>

struct LogSite
{
    const char* m_File;
    int m_Line;
};

// The player and its frame.
const LogSite kLogSiteLevelNotInBuild = {"Runtime/Misc/Player", 281};
const LogSite kLogSitePlayerLoopRecursion = {"Runtime/Misc/Player", 1201};
// Input and screenshots.
const LogSite kLogSiteStaleTouch = {"PlatformDependent/iPhonePlayer/iPhoneInputImpl", 237};
const LogSite kLogSiteScreenshotCaptureFailed = {"Runtime/Misc/CaptureScreenshot", 120};
const LogSite kLogSiteScreenshotStoreFailed = {"Runtime/Misc/CaptureScreenshot", 87};
// The script API.
const LogSite kLogSiteScriptLog = {"Runtime/Export/Generated/BaseClass", 2505};
const LogSite kLogSitePlayAnimationRetired = {"Runtime/Export/Generated/BaseClass", 226};
const LogSite kLogSiteStopAnimationRetired = {"Runtime/Export/Generated/BaseClass", 232};
const LogSite kLogSiteLookRotationZero = {"Runtime/Export/Generated/Math", 38};
// Script fields the serializer cannot store.
const LogSite kLogSiteUnsupportedEnumField = {"Runtime/Mono/MonoBehaviourSerialization", 881};
const LogSite kLogSiteUnsupportedEnumElement = {"Runtime/Mono/MonoBehaviourSerialization", 986};
// Image operations: one file, each failure with its own line.
const LogSite kLogSiteBlitFloat = {"Runtime/Graphics/Image", 120};
const LogSite kLogSiteClearFloat = {"Runtime/Graphics/Image", 140};
const LogSite kLogSiteGetPixelCompressed = {"Runtime/Graphics/Image", 741};
const LogSite kLogSiteGetPixelFormat = {"Runtime/Graphics/Image", 769};
const LogSite kLogSiteGetPixelBilinearCompressed = {"Runtime/Graphics/Image", 814};
const LogSite kLogSiteGetPixelBilinearFormat = {"Runtime/Graphics/Image", 858};
const LogSite kLogSiteSetPixelFormat = {"Runtime/Graphics/Image", 713};
const LogSite kLogSiteGetPixelsSize = {"Runtime/Graphics/Image", 873};
const LogSite kLogSiteGetPixelsBounds = {"Runtime/Graphics/Image", 891};
const LogSite kLogSiteGetPixelsFormat = {"Runtime/Graphics/Image", 999};
const LogSite kLogSiteSetPixelsCompressed = {"Runtime/Graphics/Image", 1011};
const LogSite kLogSiteSetPixelsSize = {"Runtime/Graphics/Image", 1016};
const LogSite kLogSiteSetPixelsArraySize = {"Runtime/Graphics/Image", 1023};
const LogSite kLogSiteSetPixelsBounds = {"Runtime/Graphics/Image", 1029};
const LogSite kLogSiteSetPixelsFormat = {"Runtime/Graphics/Image", 1105};
// Skinning.
const LogSite kLogSiteSkinQuality = {"Runtime/Filters/Deformation/SkinnedMeshFilter", 0};
const LogSite kLogSiteSkinBoneIndices = {"Runtime/Filters/Deformation/SkinnedMeshFilter", 0};
const LogSite kLogSiteSkinBindPoses = {"Runtime/Filters/Deformation/SkinnedMeshFilter", 227};
// Sound.
const LogSite kLogSiteStreamingUnsupported = {"Runtime/Audio/AudioClip", 0};
const LogSite kLogSiteAudioKitCall = {"Runtime/Audio/AudioManager", 0};
const LogSite kLogSiteAudioDeviceInit = {"Runtime/Audio/AudioManager.Callbacks", 0};
const LogSite kLogSiteReverbCreate = {"Runtime/Audio/AudioReverbZone", 97};
const LogSite kLogSiteAudioSourceKitCall = {"Runtime/Audio/AudioSource", 0};
const LogSite kLogSiteAudioSourceRetired = {"Runtime/Export/Generated/BaseClass", 0};
// Graphics and animation from scripts.
const LogSite kLogSiteGraphicsBinding = {"Runtime/Export/Generated/Graphics", 0};
const LogSite kLogSiteScriptClassNotFound = {"Runtime/Export/Generated/Animations", 143};
// The frame and physics start-up.
const LogSite kLogSiteDeviceLost = {"Runtime/Misc/Player", 1571};
const LogSite kLogSitePhysicsLoadFailed = {"Runtime/Dynamics/PhysicsManager", 0};
// Shader parsing.
const LogSite kLogSiteInvalidLightMode = {"External/shaderlang/Library/pass", 364};
const LogSite kLogSiteUndefinedQueue = {"External/shaderlang/Library/intshader", 183};

inline void LogAtSite(const LogSite& site, const std::string& message, int mode, int instanceID = 0)
{
    LogMessageString(message, 0, site.m_File, site.m_Line, mode, instanceID);
}
