// Scene. Main thread.
#include "Runtime/Camera/Scene.h"

ORVIK_IMPLEMENT_CLASS(Scene);

Scene::Scene(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
