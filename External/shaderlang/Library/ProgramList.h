// ShaderLang::ProgramList: the variants of one vertex or fragment program that the device
// accepted, each with its keyword mask, and the choice of the variant that best fits the global
// keyword set. Pass states hold one list per program slot; lists are reference-counted.
//
// Threads: main thread only.
#pragma once

#include "External/shaderlang/ShaderParseTree.h"

#include <cstdint>
#include <vector>

class ChannelAssigns;
class GpuProgram;

namespace ShaderLang
{
class ShaderErrors;

// One reference to a shared device program.
struct SubProgram
{
    GpuProgram* m_Program = nullptr;

    // A subprogram when the device takes the source's language, else null. Creation errors go
    // to errors.
    static SubProgram* Create(const std::string& source, ShaderErrors& errors);
    ~SubProgram();
};

class ProgramList
{
public:
    explicit ProgramList(int capacity);
    ProgramList(const ProgramList&) = delete;
    ProgramList& operator=(const ProgramList&) = delete;

    void Retain() { ++m_RefCount; }
    // Deletes the list when the last reference goes.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Null: nothing. A subprogram whose program is not usable marks the list failed and is freed.
    void Add(SubProgram* program, uint32_t keywordMask);
    // Something was offered and nothing failed.
    bool IsUsable() const { return m_Offered && !m_Failed; }
    // Computes the shadow flag and merges the programs' own bindings into channels.
    void SetupKeywordsAndChannels(ChannelAssigns& channels);
    // The variant for the current global keyword set, or null; cached per keyword mask.
    GpuProgram* SelectProgram();

    int GetCount() const { return static_cast<int>(m_Programs.size()); }
    GpuProgram* GetProgram(int index) const { return m_Programs[index]->m_Program; }
    bool UsesShadows() const { return m_UsesShadows; }

private:
    ~ProgramList();

    int m_RefCount = 1;
    std::vector<SubProgram*> m_Programs;
    std::vector<uint32_t> m_KeywordMasks;
    uint32_t m_CachedMask = 0;
    int m_CachedChoice = -1;
    bool m_Offered = false;
    bool m_Failed = false;
    bool m_UsesShadows = false;
};

// A new list (one reference) from the parsed subprograms.
ProgramList* BuildProgramList(const ParserProgramList& parsed, ShaderErrors& errors);
} // namespace ShaderLang
