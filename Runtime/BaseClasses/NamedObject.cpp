// NamedObject. Main thread.
#include "Runtime/BaseClasses/NamedObject.h"

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

NamedObject::NamedObject(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

template <class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer)
{
    // The base class transfers first, so m_Name follows its fields.
    Super::Transfer(transfer);
    transfer.Transfer(m_Name, "m_Name", kMetaFlagHidden);
}
ORVIK_IMPLEMENT_TRANSFER(NamedObject);

void NamedObject::SetName(const char* name)
{
    if (!name)
    {
        ErrorStringObject("SetName: the name is null", GetInstanceID());
        return;
    }
    // Skipping an equal name leaves the string's buffer alone, so a pointer obtained earlier from
    // GetName stays valid.
    if (m_Name != name)
        m_Name = name;
}
