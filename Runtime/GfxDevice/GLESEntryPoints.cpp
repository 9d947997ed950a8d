// GLESEntryPoints: the table's storage (the platform layer fills it).
#include "Runtime/GfxDevice/GLESEntryPoints.h"

GLESEntryPoints g_GLESEntryPoints;
