// HaloLayer. Main thread.
#include "Runtime/Camera/RenderLayers/HaloLayer.h"

ORVIK_IMPLEMENT_CLASS(HaloLayer);
