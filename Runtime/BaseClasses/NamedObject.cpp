// NamedObject. Main thread.
#include "Runtime/BaseClasses/NamedObject.h"

#include "Runtime/Utilities/LogAssert.h"

NamedObject::NamedObject(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

void NamedObject::SetName(const char* name)
{
    if (!name)
    {
        ErrorStringObject("SetName: the name is null", GetInstanceID());
        return;
    }
    if (m_Name != name)
        m_Name = name;
}
