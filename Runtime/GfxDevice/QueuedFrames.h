// How many frames the device may queue ahead of the GPU: 0..10, or -1 for the driver's own
// choice. One value per process, kept beside the device.
//
// Threads: main thread only.
#pragma once

namespace GfxQueuedFrames
{
int GetMaxQueuedFrames();
// 10 or more store 10, negative values -1.
void SetMaxQueuedFrames(int frames);
} // namespace GfxQueuedFrames
