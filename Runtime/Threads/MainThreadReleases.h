// The release queues through which other threads (the managed runtime's finalizer thread) hand
// objects to the main thread to let go of: each kind registers its drain once, and the frame and
// the runtime's shut-down drain them all, in registration order. Main thread.
#pragma once

// Registering the same drain again does nothing.
void RegisterMainThreadReleaseDrain(void (*drain)());
void DrainMainThreadReleases();
