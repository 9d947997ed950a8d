// EditorExtension. Main thread.
#include "Runtime/BaseClasses/EditorExtension.h"

ORVIK_IMPLEMENT_CLASS(EditorExtension);

EditorExtension::EditorExtension(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
