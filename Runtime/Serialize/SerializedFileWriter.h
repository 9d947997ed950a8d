// SerializedFileWriter: the tool-side writer of serialized files (the data build and
// tests; the player only reads). It writes exactly what SerializedFile reads, from the same
// format constants: the current version, little-endian metadata, this engine's version
// string and build target, no type trees, 4-byte path IDs, the object table in ascending
// path-ID order, externals and the trailing string. Each object's bytes start at a multiple
// of 4 from the file start; the gaps are zeros. The same input always gives the same bytes.
//
// Threads: a writer belongs to one thread at a time.
#pragma once

#include "Runtime/Serialize/SerializedFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SerializedFileWriter
{
public:
    // Adds one object as its serialized bytes. False (logged) when the path ID is already
    // present or the class ID does not fit the table's 16 bits.
    bool AddObject(int pathID, int classID, const void* bytes, size_t size);
    // Appended in order: the first reference is m_FileID 1.
    void AddExternalReference(const ExternalReference& reference);
    void SetTrailingString(const std::string& text) { m_TrailingString = text; }

    // The whole file. False (logged) when a string holds a 0 byte, which the reader would
    // cut, or when the file would reach 2 GiB.
    bool WriteToMemory(std::vector<uint8_t>& bytes) const;
    // Writes to "<path>.tmp" and renames it over `path`, so a failed write leaves no partial
    // file at `path`.
    bool WriteToFile(const std::string& path) const;

private:
    struct PendingObject
    {
        int m_PathID;
        int m_ClassID; // stored as the type ID and, cut to 16 bits, as the class ID
        std::vector<uint8_t> m_Bytes;
    };

    std::vector<PendingObject> m_Objects; // kept sorted by path ID
    std::vector<ExternalReference> m_Externals;
    std::string m_TrailingString;
};
