// GpuPrograms: which program texts the running device can use and the cache that turns usable
// texts into shared programs (one per distinct text, reference counted). A text that gave no
// program keeps its null entry, so it is classified and reported once.
//
// Threads: main thread only.
#pragma once

#include <string>
#include <vector>

class GpuProgram;

// An error found in a program text, for the shader's error list.
struct GpuProgramError
{
    std::string m_Message;
    int m_Line;
};

enum GpuProgramTextKind
{
    kProgramTextDesktop = 0,   // "!!ARBvp1.0", "!!ARBfp1.0" (optionally "3.0-"), "!!GLSL"
    kProgramTextGLES = 1,      // "!!GLES"
    kProgramTextATIfs = 2,     // "!!ATIfs1.0"
    kProgramTextOtherPlatform, // vs_/ps_ and console programs
    kProgramTextError,         // "!!error": failed when the shader was built
    kProgramTextUnrecognized
};

GpuProgramTextKind ClassifyProgramText(const std::string& text);
// False for the refused kinds ("!!GLES" runs on the ES 2.0 renderer only); true for texts that
// match none of the known prefixes.
bool IsProgramTextSupported(const std::string& text);
// A new reference to the text's program, or null. errors may be null.
GpuProgram* CreateGpuProgram(const std::string& text, std::vector<GpuProgramError>* errors);
void ReleaseGpuProgramReference(GpuProgram* program);
bool IsGpuProgramSupported(const GpuProgram* program);

// Cache statistics and clean-up (tests, shut-down).
int GetGpuProgramCacheHits();
int GetGpuProgramsCreated();
int GetGpuProgramCacheSize();
// Forgets the null entries (programs in use keep theirs).
void ClearGpuProgramCacheFailures();
