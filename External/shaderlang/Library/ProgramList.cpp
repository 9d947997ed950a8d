// ShaderLang::ProgramList: variant lists and their choice.
#include "External/shaderlang/Library/ProgramList.h"

#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <bitset>

namespace ShaderLang
{
namespace
{
// Holds the program variants the device accepted and picks one for the global keywords.
// BuildProgramList creates a SubProgram from each parsed source and hands it to Add, which keeps
// or frees it; a single rejected program makes the whole list unusable. SetupKeywordsAndChannels
// then reads the finished list, and SelectProgram scores its masks at draw time, caching the
// winner until the keyword mask changes.
int BitCount(uint32_t bits)
{
    return static_cast<int>(std::bitset<32>(bits).count());
}
} // namespace

SubProgram* SubProgram::Create(const std::string& source, ShaderErrors& errors)
{
    // Null means the source is meant for another device, which Add ignores. A program that fails
    // to build still gives an object, with a null m_Program, which Add counts as a failure.
    if (!IsProgramTextSupported(source))
        return nullptr;
    SubProgram* result = new SubProgram;
    std::vector<GpuProgramError> programErrors;
    result->m_Program = CreateGpuProgram(source, &programErrors);
    for (const GpuProgramError& error : programErrors)
        errors.Add(error.m_Message, error.m_Line, false);
    return result;
}

SubProgram::~SubProgram()
{
    if (m_Program)
        ReleaseGpuProgramReference(m_Program);
}

ProgramList::ProgramList(int capacity)
{
    m_Programs.reserve(capacity > 0 ? capacity : 0);
    m_KeywordMasks.reserve(capacity > 0 ? capacity : 0);
}

ProgramList::~ProgramList()
{
    for (SubProgram* program : m_Programs)
        delete program;
}

void ProgramList::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

// Takes ownership of program in every case. Variants have to be in place before the first
// SelectProgram, since the cached choice is not reset here.
void ProgramList::Add(SubProgram* program, uint32_t keywordMask)
{
    if (!program)
        return;
    m_Offered = true;
    if (program->m_Program && IsGpuProgramSupported(program->m_Program))
    {
        // The two vectors run in parallel: entry i of one belongs to entry i of the other.
        m_Programs.push_back(program);
        m_KeywordMasks.push_back(keywordMask);
        return;
    }
    m_Failed = true;
    delete program;
}

void ProgramList::SetupKeywordsAndChannels(ChannelAssigns& channels)
{
    const uint32_t shadowMask = (1u << GetShaderKeyword("SHADOWS_DEPTH")) |
                                       (1u << GetShaderKeyword("SHADOWS_CUBE")) |
                                       (1u << GetShaderKeyword("SHADOWS_SCREEN"));
    m_UsesShadows = false;
    for (uint32_t mask : m_KeywordMasks)
        if (mask & shadowMask)
            m_UsesShadows = true;
    for (SubProgram* program : m_Programs)
        if (const ChannelAssigns* own = program->m_Program->GetChannels())
            channels.MergeFrom(*own);
}

GpuProgram* ProgramList::SelectProgram()
{
    const uint32_t global = GetShaderKeywordSet().GetMask();
    // An empty list leaves the choice at -1, so the index is never used for it.
    if (m_CachedChoice >= 0 && global == m_CachedMask)
        return m_Programs[m_CachedChoice]->m_Program;
    int best = -1;
    int bestScore = 0;
    for (size_t i = 0; i < m_Programs.size(); ++i)
    {
        const uint32_t mask = m_KeywordMasks[i];
        // A matched keyword earns 1, and one the variant wants but is not set costs 16. With A, B
        // and C set, {A, B} scores 2, the plain variant 0 and {A, B, D} 2 - 16 = -14.
        const int score = BitCount(global & mask) - 16 * BitCount(mask & ~global);
        // The first variant is taken whatever its score, as all may be negative. On a tie the
        // earlier one stays.
        if (best < 0 || score > bestScore)
        {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    m_CachedMask = global;
    m_CachedChoice = best;
    return best >= 0 ? m_Programs[best]->m_Program : nullptr;
}

ProgramList* BuildProgramList(const ParserProgramList& parsed, ShaderErrors& errors)
{
    ProgramList* list = new ProgramList(static_cast<int>(parsed.size()));
    for (const ParserSubProgram* sub : parsed)
        list->Add(SubProgram::Create(sub->source, errors), sub->keywordMask);
    return list;
}
} // namespace ShaderLang
