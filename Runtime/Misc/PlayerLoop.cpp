// PlayerLoop: the frame's phase order. Each phase is one call; the logic lives with the callee.
#include "Runtime/Misc/PlayerLoop.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/NativeMessageQueue.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Serialize/OrvikWebStream.h"
#include "Runtime/Threads/MainThreadReleases.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"
#include "Runtime/Utilities/TemporaryAllocator.h"

#include <cmath>
#include <cstring>

namespace
{
const int kPhysicsManagerSlot = ManagerContext::kPhysicsManager;

bool s_InPlayerLoop = false;
bool s_FirstLoop = true;
int s_GlobalFrameCount = 0;
FrameProfile s_FrameProfile;
std::vector<PlayerLoopPhase>* s_Trace = nullptr;
PlayerLoopPresentHook s_PresentHook = nullptr;

const char* const kPhaseNames[] = {
    "TimeUpdate",
    "WebStreams",
    "Preloading",
    "ReleaseStaleCullNodes",
    "RenderBufferCollect",
    "TextLayoutCollect",
    "ProcessInput",
    "DelayedCallsBeforeFixed",
    "FrozenPhysicsStep",
    "WriteBackBodyPoses",
    "AudioFixedUpdate",
    "FixedBehaviours",
    "AnimationFixed",
    "PhysicsFixedStep",
    "DelayedCallsFixed",
    "InterpolateBodies",
    "GUIEvents",
    "Behaviours",
    "DelayedCallsAfterUpdate",
    "Animation",
    "CharacterControllers",
    "NetworkUpdate",
    "LateBehaviours",
    "DelayedCallsAfterLateUpdate",
    "AudioUpdate",
    "ParticleSystems",
    "SmoothedDeltaTime",
    "DirtyRenderers",
    "SkinnedMeshes",
    "NativeMessages",
    "UpdateManager",
    "RenderOffscreenCameras",
    "RenderCameras",
    "GUIRepaint",
    "DelayedCallsEndOfFrame",
    "SceneEndOfFrame",
    "ScreenUpdate",
    "InputNextFrame",
    "ResetInputAxes",
    "ReleaseTemporaryMemory",
};

static_assert(sizeof(kPhaseNames) / sizeof(kPhaseNames[0]) == kPlayerLoopPhaseCount, "one name per phase");

inline void Trace(PlayerLoopPhase phase)
{
    if (s_Trace)
        s_Trace->push_back(phase);
}

// Adds the time of one stage to its profile sum.
class StageTimer
{
public:
    explicit StageTimer(uint64_t& sum) : m_Sum(sum), m_Start(GetMonotonicNanoseconds()) {}
    ~StageTimer() { m_Sum += GetMonotonicNanoseconds() - m_Start; }

private:
    uint64_t& m_Sum;
    uint64_t m_Start;
};

void RunDelayedCalls(PlayerLoopPhase phase, DelayedCallMode mask)
{
    Trace(phase);
    StageTimer timer(s_FrameProfile.delayedCalls);
    GetDelayedCallManager().Update(mask);
}

void RunBehaviours(PlayerLoopPhase phase, BaseBehaviourManager& manager, uint64_t& sum)
{
    Trace(phase);
    StageTimer timer(sum);
    manager.Update();
}

// The physics hooks of the manager in the physics slot; nothing when the slot is empty.
template <void (GameManager::*Hook)()> void CallManagerHook(int slot, PlayerLoopPhase phase)
{
    if (GameManager* manager = GetGameManagerIfExists(slot))
    {
        Trace(phase);
        (manager->*Hook)();
    }
}

void UpdateAnimations(PlayerLoopPhase phase)
{
    if (AnimationManager* animations = GetAnimationManagerPtr())
    {
        Trace(phase);
        StageTimer timer(s_FrameProfile.animation);
        animations->Update();
    }
}

GameClockReading ReadTimeManagerClock()
{
    const TimeManager& time = GetTimeManager();
    return GameClockReading{time.GetCurTime(), time.GetFrameCount()};
}

void FixedSteps()
{
    TimeManager& time = GetTimeManager();
    int steps = 0;
    while (time.StepFixedTime())
    {
        if (steps == 0)
            CallManagerHook<&GameManager::WriteBackBodyPoses>(kPhysicsManagerSlot, kPhaseWriteBackBodyPoses);
        if (AudioManager* audio = GetAudioManagerPtr())
        {
            Trace(kPhaseAudioFixedUpdate);
            audio->FixedUpdate();
        }
        RunBehaviours(kPhaseFixedBehaviours, GetFixedBehaviourManager(), s_FrameProfile.fixedBehaviours);
        UpdateAnimations(kPhaseAnimationFixed);
        {
            StageTimer timer(s_FrameProfile.physicsFixedStep);
            CallManagerHook<&GameManager::PhysicsPreStep>(kPhysicsManagerSlot, kPhasePhysicsFixedStep);
        }
        RunDelayedCalls(kPhaseDelayedCallsFixed, kDelayedCallFixedStep);
        ++steps;
    }
    s_FrameProfile.fixedStepCount = steps;
}

// The scene's records that no camera saw during the last frame go; the frame index stamps this one.
void ReleaseStaleCullNodes(TimeManager& time)
{
    if (Scene* scene = GetScenePtr())
    {
        Trace(kPhaseReleaseStaleCullNodes);
        scene->ReleaseStaleCullNodes(static_cast<uint16_t>(time.GetFrameIndex()));
    }
    time.IncrementFrameIndex();
}

// The physics frame time is smoothed in frames that render; renderers changed since the last frame
// join the scene in every frame, and skinned meshes are skinned in frames that render.
void UpdateRenderers(bool renders)
{
    if (renders)
        CallManagerHook<&GameManager::UpdateSmoothedDeltaTime>(kPhysicsManagerSlot, kPhaseSmoothedDeltaTime);
    StageTimer timer(s_FrameProfile.rendererUpdates);
    Trace(kPhaseDirtyRenderers);
    Renderer::UpdateAllDirtyRenderers();
    if (renders)
    {
        Trace(kPhaseSkinnedMeshes);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    }
}

// Cameras into render textures, then onto the screen; the one-frame renderers end with the frame.
void Render()
{
    StageTimer timer(s_FrameProfile.rendering);
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        Trace(kPhaseRenderOffscreenCameras);
        manager->RenderOffscreenCameras();
        Trace(kPhaseRenderCameras);
        manager->RenderCameras();
    }
    Trace(kPhaseGUIRepaint);
    if (GUIEventRouter* router = GetGUIEventRouter())
        router->Repaint();
    RunDelayedCalls(kPhaseDelayedCallsEndOfFrame, kDelayedCallEndOfFrame);
    if (Scene* scene = GetScenePtr())
    {
        Trace(kPhaseSceneEndOfFrame);
        scene->ClearIntermediateRenderers();
    }
}
} // namespace

const char* GetPlayerLoopPhaseName(PlayerLoopPhase phase)
{
    return phase >= 0 && phase < kPlayerLoopPhaseCount ? kPhaseNames[phase] : "";
}

void InstallPlayerLoopGameClock()
{
    SetDelayedCallClock(&ReadTimeManagerClock);
}

bool PlayerLoop(bool noDisplay, bool performRendering)
{
    if (s_InPlayerLoop)
    {
        // The location the line reports is the player's, not this file's.
        LogAtSite(kLogSitePlayerLoopRecursion, "PlayerLoop called recursively!", kLogModeError);
        return true;
    }
    s_InPlayerLoop = true;

    // The cursor, presenting and drawing join with the display; until then the flags only select
    // the end-of-frame pass of a frame that renders.

    if (!s_FirstLoop)
    {
        // The previous frame is presented at the start of the next, so the first loop presents nothing.
        if (!noDisplay && s_PresentHook)
            s_PresentHook();
        std::memset(&s_FrameProfile, 0, sizeof(s_FrameProfile));
    }
    s_FirstLoop = false;

    // Coroutine records and operations that the finalizer thread gave up are freed here, on
    // this thread (every registered release queue).
    DrainMainThreadReleases();

    Trace(kPhaseTimeUpdate);
    TimeManager& time = GetTimeManager();
    time.Update();

    Trace(kPhaseWebStreams);
    OrvikWebStream::UpdateAll();

    Trace(kPhasePreloading);
    // Game time on a fixed frame time does not follow the clock, so neither may a background load:
    // it completes within the frame, and a run ends the same on a slow machine as on a fast one.
    GetPreloadManager().UpdatePreloading(time.GetCaptureFramerate() > 0);

    ReleaseStaleCullNodes(time);

    Trace(kPhaseRenderBufferCollect);
    GetRenderBufferManager().GarbageCollect();
    Trace(kPhaseTextLayoutCollect);
    TextMeshGenerator2::GarbageCollect();

    Trace(kPhaseProcessInput);
    InputManager& input = GetInputManager();
    input.ProcessInput();

    RunDelayedCalls(kPhaseDelayedCallsBeforeFixed, kDelayedCallFrameStart);

    if (std::fabs(time.GetTimeScale()) < 1e-6f)
        CallManagerHook<&GameManager::SimulatePhysicsStep>(kPhysicsManagerSlot, kPhaseFrozenPhysicsStep);
    FixedSteps();
    CallManagerHook<&GameManager::InterpolateBodies>(kPhysicsManagerSlot, kPhaseInterpolateBodies);

    const bool hadTextFieldInput = input.GetTextFieldInput();

    Trace(kPhaseGUIEvents);
    if (GUIEventRouter* router = GetGUIEventRouter())
        router->ProcessQueuedEvents();

    RunBehaviours(kPhaseBehaviours, GetBehaviourManager(), s_FrameProfile.behaviours);
    RunDelayedCalls(kPhaseDelayedCallsAfterUpdate, kDelayedCallAfterUpdate);
    UpdateAnimations(kPhaseAnimation);

    CallManagerHook<&GameManager::UpdateCharacterControllers>(kPhysicsManagerSlot, kPhaseCharacterControllers);
    CallManagerHook<&GameManager::NetworkUpdate>(ManagerContext::kNetworkManager, kPhaseNetworkUpdate);
    CallManagerHook<&GameManager::NetworkUpdate>(ManagerContext::kMasterServerInterface, kPhaseNetworkUpdate);

    RunBehaviours(kPhaseLateBehaviours, GetLateBehaviourManager(), s_FrameProfile.behaviours);
    RunDelayedCalls(kPhaseDelayedCallsAfterLateUpdate, kDelayedCallAfterUpdate);
    if (AudioManager* audio = GetAudioManagerPtr())
    {
        Trace(kPhaseAudioUpdate);
        audio->Update();
    }
    Trace(kPhaseParticleSystems);
    ParticleEmitter::UpdateAllParticleSystems();

    // Before the graphics device exists (which counts as valid) the cameras have nothing to draw
    // into, but the end-of-frame calls of a rendering frame run.
    const bool deviceValid = !IsGfxDevice() || GetGfxDevice().IsDeviceUsable();
    UpdateRenderers(performRendering && deviceValid);

    Trace(kPhaseNativeMessages);
    GetNativeMessageQueue().SendMessage(&SendNativeMessageToScripts);

    Trace(kPhaseUpdateManager);
    GetUpdateManager().Update();

    if (!noDisplay && performRendering && deviceValid)
    {
        if (IsGfxDevice())
            Render();
        else
            RunDelayedCalls(kPhaseDelayedCallsEndOfFrame, kDelayedCallEndOfFrame);
    }
    else if (!deviceValid)
        LogAtSite(kLogSiteDeviceLost, "Skipped rendering frame because GfxDevice is in invalid state (device lost)",
                  kLogModeLog);

    CaptureScreenshotAtEndOfFrame();

    Trace(kPhaseScreenUpdate);
    GetScreenManager().Update();

    Trace(kPhaseInputNextFrame);
    input.NextFrame();
    ++s_GlobalFrameCount;

    if (input.GetTextFieldInput() && !hadTextFieldInput)
    {
        Trace(kPhaseResetInputAxes);
        input.ResetInputAxes();
    }

    Trace(kPhaseReleaseTemporaryMemory);
    TemporaryAllocator::ReleaseBlocks(false);

    s_InPlayerLoop = false;
    return true;
}

const FrameProfile& GetFrameProfile()
{
    return s_FrameProfile;
}

int GetGlobalFrameCount()
{
    return s_GlobalFrameCount;
}

void ResetPlayerLoopState()
{
    s_InPlayerLoop = false;
    s_FirstLoop = true;
    s_GlobalFrameCount = 0;
    std::memset(&s_FrameProfile, 0, sizeof(s_FrameProfile));
}

void SetPlayerLoopPresentHook(PlayerLoopPresentHook hook)
{
    s_PresentHook = hook;
}

void SetPlayerLoopTrace(std::vector<PlayerLoopPhase>* trace)
{
    s_Trace = trace;
}
