// GpuPrograms: classification of program texts and the program cache.
#include "Runtime/GfxDevice/GpuPrograms.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

namespace
{
// Lives until exit; programs in use unlink themselves as they go.
GpuProgram::Cache& GetCache()
{
    // Allocated and never deleted, so a program released during static destruction still finds a
    // live map to erase itself from.
    static GpuProgram::Cache* s_Cache = new GpuProgram::Cache();
    return *s_Cache;
}
int s_CacheHits = 0;
int s_ProgramsCreated = 0;

bool HasPrefix(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so the empty text matches nothing and ends
    // up as unrecognized.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

int CurrentRenderer()
{
    // 0 equals neither renderer constant, so without a device "!!GLES" texts are refused.
    return IsGfxDevice() ? GetGfxDevice().GetRenderer() : 0;
}
} // namespace

void GpuProgram::Release()
{
    // The count includes the creator's reference but none for the cache, so the entry alone does
    // not keep a program alive.
    if (--m_RefCount > 0)
        return;
    // The entry has to go before the object, or a later lookup would return a deleted program. The
    // stored iterator stays valid while other entries come and go, as std::map guarantees;
    // m_Cached guards programs that were never given one.
    if (m_Cached)
        GetCache().erase(m_CacheEntry);
    delete this;
}

GpuProgramTextKind ClassifyProgramText(const std::string& text)
{
    static const char* const kDesktop[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL"};
    static const char* const kOther[] = {"vs_1_1",  "vs_2_0", "vs_3_0", "ps_2_0",     "ps_3_0",    "vs_dx11",
                                         "ps_dx11", "vs_360", "ps_360", "sce_vp_rsx", "sce_fp_rsx"};
    for (const char* prefix : kDesktop)
        if (HasPrefix(text, prefix))
            return kProgramTextDesktop;
    if (HasPrefix(text, "!!GLES"))
        return kProgramTextGLES;
    if (HasPrefix(text, "!!ATIfs1.0"))
        return kProgramTextATIfs;
    for (const char* prefix : kOther)
        if (HasPrefix(text, prefix))
            return kProgramTextOtherPlatform;
    if (HasPrefix(text, "!!error"))
        return kProgramTextError;
    return kProgramTextUnrecognized;
}

bool IsProgramTextSupported(const std::string& text)
{
    switch (ClassifyProgramText(text))
    {
    case kProgramTextGLES:
        return CurrentRenderer() == kRendererOpenGLES20;
    // Passes here so that the text reaches MakeProgram, which reports it as empty or unrecognized.
    case kProgramTextUnrecognized:
        return true;
    default:
        return false;
    }
}

namespace
{
GpuProgram* MakeProgram(const std::string& text, std::vector<GpuProgramError>* errors)
{
    switch (ClassifyProgramText(text))
    {
    case kProgramTextGLES:
        // The device that runs GLSL builds the program: this file serves every device.
        if (CurrentRenderer() != kRendererOpenGLES20)
            return nullptr;
        // Drops the 6 characters of "!!GLES"; the GLSL source begins right after them.
        return GetGfxDevice().CreateGLSLProgram(text.substr(6));
    case kProgramTextATIfs:
        ConsolePrintf("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return nullptr;
    case kProgramTextError:
        ConsolePrintf("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    case kProgramTextUnrecognized:
    {
        const std::string message = text.empty() ? std::string("Empty program string")
                                                 : "Unrecognized program string: " + text.substr(0, 10) + " ...";
        // Line -1 stands for no particular line. Without a list the message goes to the log
        // instead.
        if (errors)
            errors->push_back(GpuProgramError{message, -1});
        else
            ErrorString(message);
        return nullptr;
    }
    default:
        return nullptr;
    }
}
} // namespace

GpuProgram* CreateGpuProgram(const std::string& text, std::vector<GpuProgramError>* errors)
{
    GpuProgram::Cache& cache = GetCache();
    GpuProgram::Cache::iterator found = cache.find(text);
    if (found != cache.end())
    {
        // Hits on null entries count too. They return null without touching errors, so only the
        // first request for a bad text fills the caller's list.
        ++s_CacheHits;
        if (found->second)
            found->second->AddRef();
        return found->second;
    }
    GpuProgram* program = MakeProgram(text, errors);
    // Null results are stored as well. A new program gets no AddRef here: the reference it was
    // constructed with passes to the caller.
    GpuProgram::Cache::iterator entry = cache.insert(std::make_pair(text, program)).first;
    if (program)
        program->SetCacheEntry(entry, true);
    // Counts each miss, including those that gave no program.
    ++s_ProgramsCreated;
    return program;
}

void ReleaseGpuProgramReference(GpuProgram* program)
{
    if (program)
        program->Release();
}

bool IsGpuProgramSupported(const GpuProgram* program)
{
    return program && !program->IsFailed();
}

int GetGpuProgramCacheHits()
{
    return s_CacheHits;
}

int GetGpuProgramsCreated()
{
    return s_ProgramsCreated;
}

int GetGpuProgramCacheSize()
{
    return static_cast<int>(GetCache().size());
}
