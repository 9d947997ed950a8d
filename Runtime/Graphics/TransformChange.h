// TransformChangeMask: what changed in a transform, as "OnTransformChanged" carries it. Its bits
// are the constants of Transform (kPositionChanged ...); this header lets the animation binder
// and other collectors of changes name the type without the transform's header.
//
// Threads: a value type; any thread.
#pragma once

#include "Runtime/Utilities/FlagSet.h"

typedef FlagSet<struct TransformChangeTag> TransformChangeMask;
