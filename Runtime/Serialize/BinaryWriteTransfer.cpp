// BinaryWriteTransfer: references and typeless data. Threads: see the header.
#include "Runtime/Serialize/BinaryWriteTransfer.h"

#include "Runtime/BaseClasses/PersistentObjectLoader.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

// Puts references and typeless bytes into the cache in the form the reader expects. SetupWriting
// must run before the first transfer and CompleteWriting after the last, since it sets the
// stream's length.
BinaryWriteTransfer::BinaryWriteTransfer(uint32_t flags, int targetPlatform)
    : m_Flags(flags), m_TargetPlatform(targetPlatform)
{
}

void BinaryWriteTransfer::WritePPtr(int instanceID)
{
    // Two 4-byte values are written in either mode, matching the 8 bytes ReadPPtr consumes.
    int32_t ids[2] = {instanceID, 0};
    if (m_Flags & kOptionFileReferences)
    {
        LocalSerializedObjectIdentifier identifier;
        InstanceIdToFileAndPathId(instanceID, identifier);
        ids[0] = identifier.localSerializedFileIndex;
        ids[1] = identifier.localIdentifierInFile;
    }
    m_Cache.Write(ids, sizeof(ids));
}

void BinaryWriteTransfer::TransferTypelessData(int32_t size, const void* data, const char* name,
                                               TransferMetaFlags metaFlags)
{
    // Returns before Align, because the reader takes no padding for an empty block either.
    if (size <= 0)
        return;
    m_Cache.Write(data, size);
    m_Cache.Align();
}
