// SerializedFileMetadata: the header and the metadata of a serialized file (layout in
// SerializedFileFormat.h) as one record, and the one parser that fills it. The engine's reader
// (SerializedFile) and the data build's dump both open files through it, so they accept the
// same files and read them the same way.
//
// The parser checks the structure: sizes, the version (0 and 2 to 8), the endianness byte
// (0 or 1; it names the byte order of every number in the metadata), every count, string and
// object range against the bytes present, and the table's order (strictly ascending path IDs,
// since lookups binary-search it). Whether the file suits its reader (byte order of the objects,
// engine version) is the caller's decision; only the build target can stop the parse early,
// when the options ask for one (the fields after it are then left unread, since a file made for
// another target need not follow this layout). A file that declares type trees is read as if
// the count were followed directly by the next field: no type-tree data is parsed.
//
// Threads: any thread; a call uses only its arguments.
#pragma once

#include "Runtime/Serialize/SerializedFileFormat.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SerializedFileMetadata
{
    // The header.
    uint32_t m_MetadataSize = 0;
    uint32_t m_FileSize = 0;
    uint32_t m_Version = 0;
    // The metadata, in file order.
    uint8_t m_Endianness = kLittleEndianFile; // the byte order of the metadata's numbers
    std::string m_EngineVersion;              // empty before version 7
    int32_t m_TargetPlatform = -2;            // -2 before version 8
    int32_t m_TypeTreeCount = 0;
    int32_t m_LongPathIDs = 0; // 0 before version 7
    std::vector<std::pair<int, SerializedObjectInfo>> m_Objects; // path ID (the low word), entry
    std::vector<ExternalReference> m_Externals;
    std::string m_TrailingString; // empty before version 5; may be cut at the block's end
};

struct SerializedFileParseOptions
{
    // A version-8 file that names another build target stops the parse after that field
    // (kSerializedFileForAnotherTarget). Negative: any target is read.
    int32_t m_RequiredTargetPlatform = -1;
};

enum SerializedFileParseResult
{
    kSerializedFileParsed,
    kSerializedFileMalformed,        // the reason is in `error`
    kSerializedFileForAnotherTarget, // m_TargetPlatform says which; later fields are unread
};

// Reads `size` bytes at absolute stream position `position` into `into`.
typedef bool (*SerializedFileReadFunction)(void* context, uint32_t position, uint8_t* into, uint32_t size);

// Parses the file that starts at `baseOffset` in a stream of `streamLength` bytes, reading
// through `read`. A malformed file gives the reason in `error` (no file name, nothing logged).
SerializedFileParseResult ParseSerializedFileMetadata(int64_t streamLength, uint32_t baseOffset,
                                                      SerializedFileReadFunction read, void* context,
                                                      const SerializedFileParseOptions& options,
                                                      SerializedFileMetadata& metadata, std::string& error);
// The same over a file held in memory.
SerializedFileParseResult ParseSerializedFileMetadata(const uint8_t* bytes, size_t size,
                                                      const SerializedFileParseOptions& options,
                                                      SerializedFileMetadata& metadata, std::string& error);
