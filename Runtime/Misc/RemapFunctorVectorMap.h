// RemapFunctorVectorMap: the reference remapping of cloning. Given the (source ID, clone ID)
// pairs of a clone, sorted by source ID, it turns references to source objects into references
// to their clones, following the meta flags of the field that holds each reference.
//
// Threads: main thread (the remapping visitor is main-thread only).
#pragma once

#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <utility>
#include <vector>

// (source instance ID, clone instance ID), sorted by source ID before lookups.
typedef std::vector<std::pair<int, int>> InstanceIDPairs;

class RemapFunctorVectorMap : public GenerateIDFunctor
{
public:
    // Options.
    enum
    {
        kClearNonPersistentOutside = 1, // outside references to objects of no file become 0
        kClearFlaggedReferences = 4,    // references in fields with kMetaFlagClearedOnClone become 0
    };

    // The pairs must stay sorted and alive while the functor is used.
    RemapFunctorVectorMap(const InstanceIDPairs& pairs, uint32_t options) : m_Pairs(pairs), m_Options(options) {}

    // In order: flagged-and-asked 0; never-remapped unchanged; a source ID its clone's ID; a
    // cleared-outside field 0; with kClearNonPersistentOutside an ID of no file 0; otherwise
    // unchanged.
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override;

    // The clone of a source ID, 0 when the ID is not a source.
    static int FindClone(const InstanceIDPairs& pairs, int sourceID);

private:
    const InstanceIDPairs& m_Pairs;
    uint32_t m_Options;
};
