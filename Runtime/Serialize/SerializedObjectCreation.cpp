// Creating and reading the objects of serialized files. Threads: see the header.
#include "Runtime/Serialize/SerializedObjectCreation.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>

// Turns one entry of a serialized file into a live object: a null `object` is first made from its
// class ID, one passed in is refilled in place, and the request's byte range is then transferred
// into it. InstallSerializedObjectCreation hands this function to SerializedFile as a callback, so
// it has to run before objects are read. When creation fails, `endPosition` is left unwritten, so
// callers test the result first.
bool CreateAndTransferObject(const SerializedFile::ObjectReadRequest& request, Object*& object, uint32_t& endPosition)
{
    if (object == nullptr)
    {
        // Only the value 1 selects creation for the loading thread; every other value means the
        // default mode.
        const ObjectCreationMode mode =
            request.m_CreationMode == 1 ? kCreateObjectFromLoadingThread : kCreateObjectDefault;
        object = CreateObjectFromClassId(request.m_ClassID, request.m_InstanceID, nullptr, mode);
        if (object == nullptr)
        {
            ErrorString("Could not produce class with ID " + std::to_string(request.m_ClassID));
            return false;
        }
    }
    object->SetIsPersistent(request.m_IsPersistent);

    BinaryReadTransfer transfer(request.m_Flags);
    transfer.SetupReading(*request.m_Cache, static_cast<int>(request.m_ByteStart),
                          static_cast<int>(request.m_ByteSize));
    if (request.m_Flags & kOptionSwapEndian)
        object->TransferBinaryReadSwapped(transfer);
    else
    {
        transfer.SetResourceImages(request.m_ResourceImages);
        object->TransferBinaryRead(transfer);
    }
    endPosition = static_cast<uint32_t>(transfer.EndReading());

    if (request.m_Flags & kOptionBuiltinResources)
        object->SetHideFlags(15);
    return true;
}

void InstallSerializedObjectCreation()
{
    SerializedFile::SetCreateAndTransferObject(&CreateAndTransferObject);
}

bool IsClassRegisteredWithFactory(int classID)
{
    const ClassInfo* info = FindClassInfo(classID);
    return info != nullptr && info->m_Factory != nullptr && !info->m_IsAbstract;
}
