// NamedObject: the base of the asset classes (meshes, materials, textures, clips, fonts,
// shaders, ...). It carries the asset's name, which Object::GetName and SetName answer.
// Main thread, like every object.
#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"

#include <string>

class NamedObject : public EditorExtension
{
    ORVIK_DECLARE_OBJECT(NamedObject, EditorExtension)

    std::string m_Name; // empty after construction; serialized before every subclass's fields
    ORVIK_DECLARE_TRANSFER(NamedObject)

public:
    NamedObject(BaseAllocator* allocator, ObjectCreationMode mode);

    const char* GetName() const override { return m_Name.c_str(); }
    // Assigns only a name that differs byte-wise from the current one.
    void SetName(const char* name) override;

protected:
    ~NamedObject() override {}
};
