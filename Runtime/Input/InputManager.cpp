// InputManager. Main thread.
#include "Runtime/Input/InputManager.h"

ORVIK_IMPLEMENT_CLASS(InputManager);

InputManager::InputManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
