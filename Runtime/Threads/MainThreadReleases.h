// The release queues through which other threads (the managed runtime's finalizer thread) hand
// objects to the main thread to let go of: each kind registers its drain once, and the frame and
// the runtime's shut-down drain them all, in registration order. A kind whose objects managed
// handles may still own when the runtime stops (the collector need not finalize them) also
// registers a shut-down release that lets go of those. Main thread.
#pragma once

// Registering the same drain again does nothing.
void RegisterMainThreadReleaseDrain(void (*drain)());
void DrainMainThreadReleases();

// Run once by the runtime's shut-down, after the last drain, in registration order. Registering
// the same release again does nothing.
void RegisterShutDownRelease(void (*release)());
void RunShutDownReleases();
