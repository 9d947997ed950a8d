// GLESEntryPoints loader: fills the engine's GL entry-point table with eglGetProcAddress for the
// context's API (framebuffer-object calls take their OES names on ES 1.1).
//
// Threads: main thread (the thread whose context is current).
#pragma once

#include "Runtime/GfxDevice/GLESEntryPoints.h"

// Fills the table for a context of API 1 (ES 1.1) or 2 (ES 2.0). False, with the table cleared,
// when an entry point the API needs is missing; extension entry points may stay null.
bool LoadGLESEntryPoints(int api);
