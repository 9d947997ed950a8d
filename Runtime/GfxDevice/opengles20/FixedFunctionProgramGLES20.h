// FixedFunctionProgramGLES20: one generated fixed-function program (linked from a generated
// vertex and fragment shader, its uniforms discovered through the built-in alias table), and the
// process-wide caches that make each distinct key's shaders and program once per run.
//
// Threads: main thread only (GL).
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

namespace ShaderLang
{
class PropertySheet;
}

class FixedFunctionProgramGLES20
{
public:
    // Links the two shaders (GL program 0 when GLSL is missing or the link fails).
    FixedFunctionProgramGLES20(unsigned vertexShader, unsigned fragmentShader);
    ~FixedFunctionProgramGLES20();
    FixedFunctionProgramGLES20(const FixedFunctionProgramGLES20&) = delete;
    FixedFunctionProgramGLES20& operator=(const FixedFunctionProgramGLES20&) = delete;

    // Makes the program current and uploads its vector and matrix uniforms from properties
    // (built-in names read the device's values); the device uploads the built-in matrices after.
    void ApplyFFGpuProgram(const ShaderLang::PropertySheet* properties) const;

    unsigned GetGLProgram() const { return m_Program; }
    unsigned GetVertexShader() const { return m_VertexShader; }
    unsigned GetFragmentShader() const { return m_FragmentShader; }
    bool IsLinkFailed() const { return m_LinkFailed; }
    int GetSamplerLocation(int unit) const { return m_SamplerLocations[unit]; }
    const GpuProgramParameters& GetParams() const { return m_Params; }
    const BuiltinMatrixBindings& GetMatrixBindings() const { return m_MatrixBindings; }

private:
    void Link();

    unsigned m_Program;
    unsigned m_VertexShader;
    unsigned m_FragmentShader;
    int m_SamplerLocations[8];
    GpuProgramParameters m_Params;
    BuiltinMatrixBindings m_MatrixBindings;
    bool m_LinkFailed;
};

// The cached program of key, generating, compiling and linking what is missing. Failed shaders
// and programs stay cached and are not retried until DeleteFixedFunctionPrograms.
const FixedFunctionProgramGLES20& GetFixedFunctionProgram(const FixedFunctionStateGLES20& key);
// Deletes every cached shader and program and empties the caches (resource reload).
void DeleteFixedFunctionPrograms();
// Entry counts of the vertex-shader, fragment-shader and program caches.
void GetFixedFunctionCacheSizes(int& vertexShaders, int& fragmentShaders, int& programs);
