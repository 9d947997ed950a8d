// EditorExtension: the base of game objects, components and named objects. In the player it
// only answers that no object is a prefab template. Main thread, like every object.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

class EditorExtension : public Object
{
    ORVIK_DECLARE_OBJECT(EditorExtension, Object)
    // No serialized fields of its own.
    ORVIK_DECLARE_TRANSFER(EditorExtension)

public:
    EditorExtension(BaseAllocator* allocator, ObjectCreationMode mode);

    virtual bool IsPrefabTemplate() const { return false; }

protected:
    ~EditorExtension() override {}
};
