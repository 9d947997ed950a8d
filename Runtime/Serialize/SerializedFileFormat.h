// The serialized-file format as shared by the reader (SerializedFile) and the writer
// (SerializedFileWriter), so that the two cannot drift apart: header and version constants,
// the option bits, the external-reference record and the resource-image suffixes.
//
// Byte layout (offsets from the file's base offset in its stream):
//   header, 12 bytes, big-endian: metadataSize u32, fileSize u32, version u32
//   object data: each object's bytes at the byteStart its table entry gives
//   metadata, the last metadataSize bytes, in the byte order its first byte names:
//     endianness u8 | engineVersion string (v >= 7) | targetPlatform u32 (v >= 8)
//     | typeTreeCount i32 | longPathIDs i32 (v >= 7) | objectCount i32
//     | objectCount x {pathID u32 (u64 with longPathIDs), byteStart i32, byteSize i32,
//                      typeID i32, classID u16, isDestroyed u16}
//     | externalCount i32 | externalCount x external (layout by version, see below)
//     | trailingString (v >= 5)
//   Strings end with a 0 byte.
//
// Constants only; any thread.
#pragma once

#include "Runtime/Utilities/GUID.h"

#include <cstdint>
#include <string>

const int kSerializedFileHeaderSize = 12;
// The version this engine writes; versions 0 and 2 to 8 are read (SerializedFileMetadata.h).
const uint32_t kSerializedFileVersion = 8;
const char* const kSerializedFileEngineVersion = "1.0.0f1";
// The only build target this player loads.
const int kSerializedFileTargetPlatform = 9;

// Versions at which metadata fields appear.
const uint32_t kFirstVersionWithTrailingString = 5; // also the GUID and type of externals
const uint32_t kFirstVersionWithAssetPath = 6;
const uint32_t kFirstVersionWithEngineVersion = 7; // also longPathIDs
const uint32_t kFirstVersionWithTargetPlatform = 8;

// Metadata endianness byte.
const uint8_t kLittleEndianFile = 0;
const uint8_t kBigEndianFile = 1;

// Bytes of an object-table entry after its path ID.
const int kObjectEntryBodySize = 16;

// The option word of a SerializedFile; with more bits added per read it is the flags word
// of the binary read visitor.
enum SerializedFileOptions
{
    kOptionFileReferences = 0x1,         // references are read as (file ID, path ID)
    kOptionSerializedFile = 0x100,       // set on every opened file
    kOptionSwapEndian = 0x200,           // objects of a big-endian file
    kOptionLoaderThread = 0x800000,      // read on the loading thread
    kOptionBuiltinResources = 0x1000000, // the built-in resources file: no engine-version check,
                                         // objects get hide flags 15
};

// One object-table entry after its path ID.
struct SerializedObjectInfo
{
    int32_t m_ByteStart; // from the base offset; the range lies before the metadata
    int32_t m_ByteSize;
    int32_t m_TypeID;   // kept, not interpreted
    uint16_t m_ClassID; // a signed 16-bit class ID when the object is created
    uint16_t m_IsDestroyed;
};

// A file that references of this file point into. Its index in the file's list, plus one,
// is the m_FileID of those references (0 is the file itself).
struct ExternalReference
{
    ExternalReference() : m_Type(0) {}

    std::string m_PathName;
    int32_t m_Type;          // version >= 5
    GUID m_GUID;             // version >= 5; four u32 in the metadata byte order
    std::string m_AssetPath; // version >= 6
};

// Companion files named by appending "." and a suffix to the file's absolute path, in
// index order. The streaming image is never read into memory.
enum ResourceImageIndex
{
    kGPUResourceImage = 0,
    kResourceImage = 1,
    kStreamingResourceImage = 2,
    kResourceImageCount = 3,
};
const char* const kResourceImageSuffixes[kResourceImageCount] = {"gpuResourceImage", "resourceImage",
                                                                 "streamingResourceImage"};
