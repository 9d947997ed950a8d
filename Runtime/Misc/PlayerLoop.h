// PlayerLoop: one engine frame. It only sequences: time, web streams, background loading, culling
// bookkeeping, input, fixed steps, script updates, delayed calls, rendering, input hand-over to the
// next frame and the per-frame scratch memory, each phase one call in a fixed order. Subsystems that are not part of the
// engine yet have no phase; the phase trace (SetPlayerLoopTrace) records which phases ran, in
// order, so tests and the player's trace mode can compare the order with a table.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <vector>

enum PlayerLoopPhase
{
    kPhaseTimeUpdate,
    kPhaseWebStreams, // update passes of the downloading web streams (levels completed)
    kPhasePreloading, // completion of background operations, integration of loaded objects
    kPhaseReleaseStaleCullNodes, // with a scene: records no camera saw last frame; frame index + 1
    kPhaseRenderBufferCollect,   // idle temporary render textures
    kPhaseTextLayoutCollect,     // GUI text layouts unused for 6 rendered frames
    kPhaseProcessInput,
    kPhaseDelayedCallsBeforeFixed, // mask 4
    kPhaseFrozenPhysicsStep,       // only while the time scale is about 0
    kPhaseWriteBackBodyPoses,      // first fixed step of the frame only
    kPhaseAudioFixedUpdate,        // with an audio manager
    kPhaseFixedBehaviours,
    kPhaseAnimationFixed, // with an animation manager: animations that move physics
    kPhasePhysicsFixedStep,
    kPhaseDelayedCallsFixed, // mask 1, once per fixed step
    kPhaseInterpolateBodies,
    kPhaseGUIEvents, // queued GUI input events to the scripts' GUI handlers
    kPhaseBehaviours,
    kPhaseDelayedCallsAfterUpdate, // mask 2
    kPhaseAnimation,               // with an animation manager
    kPhaseCharacterControllers,
    kPhaseNetworkUpdate,
    kPhaseLateBehaviours,
    kPhaseDelayedCallsAfterLateUpdate, // mask 2
    kPhaseAudioUpdate,                 // with an audio manager
    kPhaseParticleSystems,             // every emitter of an active game object
    kPhaseSmoothedDeltaTime,           // in frames that render, with a usable device
    kPhaseDirtyRenderers,              // renderers join or refresh their scene records
    kPhaseSkinnedMeshes,               // in frames that render, with a usable device
    kPhaseNativeMessages,              // messages queued by native code for scripts
    kPhaseUpdateManager,
    kPhaseRenderOffscreenCameras, // with a render manager and a usable device, in frames that render
    kPhaseRenderCameras,
    kPhaseGUIRepaint, // the scripts' GUI repaint pass
    kPhaseDelayedCallsEndOfFrame, // mask 32, in frames that render
    kPhaseSceneEndOfFrame,        // with a scene, in frames that render: one-frame renderers go
    kPhaseScreenUpdate,           // pending resolution and full-screen requests
    kPhaseInputNextFrame,
    kPhaseResetInputAxes, // a text field gained input this frame
    kPhaseReleaseTemporaryMemory,
    kPlayerLoopPhaseCount
};

const char* GetPlayerLoopPhaseName(PlayerLoopPhase phase);

// Per-frame stage timings in ticks of the high-resolution clock (nanoseconds), cleared at the
// start of every loop but the first.
struct FrameProfile
{
    uint64_t fixedBehaviours;
    uint64_t physicsFixedStep;
    uint64_t behaviours; // Update and LateUpdate
    uint64_t delayedCalls;
    uint64_t rendererUpdates;
    uint64_t animation;
    uint64_t rendering;
    int32_t fixedStepCount;
};

// Hands the time manager's clock (active game time and frame count) to the lower layers that
// order work by game time (the delayed-call queue). Engine start calls it; so do tests that run
// delayed calls on a time manager.
void InstallPlayerLoopGameClock();

// One frame. noDisplay skips everything that touches the display; performRendering false
// renders nothing. A call from inside a running loop is refused with a logged error. Always
// answers true.
bool PlayerLoop(bool noDisplay, bool performRendering);

const FrameProfile& GetFrameProfile();
// Incremented at the end of every loop.
int GetGlobalFrameCount();
// Starts the loop state over as at process start (first loop, counters 0). Tests and restarts.
void ResetPlayerLoopState();

// The graphics device's present step, set by the platform that owns the surface; null presents
// nothing.
typedef void (*PlayerLoopPresentHook)();
void SetPlayerLoopPresentHook(PlayerLoopPresentHook hook);

// While set, every phase that runs is appended to *trace; null stops tracing.
void SetPlayerLoopTrace(std::vector<PlayerLoopPhase>* trace);
