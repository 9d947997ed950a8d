// FixedFunctionProgramGLES20: linking, uniform discovery, applying, and the three caches.
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderPropertiesGLES20.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace
{
// Builds GL programs that stand in for fixed-function state and keeps them for reuse. A lookup
// goes to the program cache first; on a miss it takes or generates the vertex and fragment shaders
// from their own caches, then links them. Each cache has its own ordering, so states that differ
// only in what one stage ignores share that stage's shader. The shader caches own the shaders,
// while each program object owns just its GL program.
typedef std::map<FixedFunctionStateGLES20, unsigned, FixedFunctionVertexLess> VertexShaderCache;
typedef std::map<FixedFunctionStateGLES20, unsigned, FixedFunctionFragmentLess> FragmentShaderCache;
typedef std::map<FixedFunctionStateGLES20, std::unique_ptr<FixedFunctionProgramGLES20>, FixedFunctionProgramLess>
    ProgramCache;

VertexShaderCache s_VertexShaders;
FragmentShaderCache s_FragmentShaders;
ProgramCache s_Programs;

// The position in this list is the attribute location, so the order must agree with the code that
// sets up vertex attributes, and the names with the generated shader text.
const char* const kAttributeNames[11] = {"_glesVertex",         "_glesColor",          "_glesNormal",
                                         "_glesMultiTexCoord0", "_glesMultiTexCoord1", "_glesMultiTexCoord2",
                                         "_glesMultiTexCoord3", "_glesMultiTexCoord4", "_glesMultiTexCoord5",
                                         "_glesMultiTexCoord6", "_glesMultiTexCoord7"};

unsigned MakeShader(unsigned kind, const std::string& text)
{
    const unsigned shader = GetGLES().CreateShader(kind);
    CompileGLSLShader(shader, text);
    return shader;
}
} // namespace

FixedFunctionProgramGLES20::FixedFunctionProgramGLES20(unsigned vertexShader, unsigned fragmentShader)
    : m_Program(0), m_VertexShader(vertexShader), m_FragmentShader(fragmentShader), m_LinkFailed(false)
{
    for (int& location : m_SamplerLocations)
        location = -1;
    // Attached before Link, which fills m_Params with the uniforms it finds.
    m_Params.SetBuiltinMatrixBindings(&m_MatrixBindings);
    if (GetDeviceCaps().m_HasGLSL)
        Link();
}

FixedFunctionProgramGLES20::~FixedFunctionProgramGLES20()
{
    if (m_Program != 0)
    {
        // GL may give a deleted name to a later program, so the tracked current program must not
        // keep the old number.
        if (GetCurrentGLProgramGLES20() == static_cast<int>(m_Program))
            SetCurrentGLProgramGLES20(-1);
        GetGLES().DeleteProgram(m_Program);
    }
}

void FixedFunctionProgramGLES20::Link()
{
    GLESEntryPoints& gl = GetGLES();
    const GLuint program = gl.CreateProgram();
    const int maxAttributes = GetDeviceCaps().m_MaxVertexAttributes;
    // Locations take effect only at link time, so they are bound first. With a limit of 8, names
    // up to _glesMultiTexCoord4 (location 7) are bound.
    for (int location = 0; location < 11; ++location)
        if (location < maxAttributes)
            gl.BindAttribLocation(program, location, kAttributeNames[location]);
    gl.AttachShader(program, m_VertexShader);
    gl.AttachShader(program, m_FragmentShader);
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        PrintGLSLInfoLog(program, 2);
        gl.DeleteProgram(program);
        // m_Program stays 0, so the destructor has nothing to delete and the sampler locations
        // remain -1.
        m_LinkFailed = true;
        return;
    }
    m_Program = program;
    // Uniform1i writes to the current program, so this one must be in use before the samplers are
    // set.
    UseProgramGLES20(program);
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        char name[24]; // room for any int, so the compiler sees no truncation
        std::snprintf(name, sizeof(name), "u_sampler%d", unit);
        const GLint location = gl.GetUniformLocation(program, name);
        // GL reports -1 for a sampler the program lacks or does not use.
        if (location < 0)
            continue;
        m_SamplerLocations[unit] = location;
        gl.Uniform1i(location, unit);
    }
    GLint count = 0;
    gl.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[1024];
        const GLenum type = GetActiveUniformGLES20(program, i, name, sizeof(name));
        const GLint location = gl.GetUniformLocation(program, name);
        // Uniforms with an alias are registered under the built-in name, others under the name in
        // the shader.
        const BuiltinUniformAlias* alias = FindBuiltinUniformAlias(name);
        const char* propertyName = alias ? alias->m_BuiltinName : name;
        // Samplers were set above.
        AddUniformParameterGLES20(m_Params, type, location, propertyName);
    }
}

// The old texture scales and offsets are cleared before this program registers its own, and the
// program is made current before the uploads, which act on the current one.
void FixedFunctionProgramGLES20::ApplyFFGpuProgram(const ShaderLang::PropertySheet* properties) const
{
    GfxDevice& device = GetGfxDevice();
    device.ClearTextureScaleOffsets();
    UseProgramGLES20(m_Program);
    m_Params.RegisterTextureScaleOffsets(kGpuProgramGLSL);
    UploadUniformParametersGLES20(m_Params, properties);
}

// Two keys that differ only in alpha function get separate programs and fragment shaders but share
// one vertex shader. The returned reference stays valid while entries are added, until
// DeleteFixedFunctionPrograms runs.
const FixedFunctionProgramGLES20& GetFixedFunctionProgram(const FixedFunctionStateGLES20& key)
{
    ProgramCache::iterator found = s_Programs.find(key);
    if (found != s_Programs.end())
        return *found->second;
    VertexShaderCache::iterator vertex = s_VertexShaders.find(key);
    if (vertex == s_VertexShaders.end())
        vertex = s_VertexShaders.emplace(key, MakeShader(GL_VERTEX_SHADER, GenerateVertexShader(key))).first;
    FragmentShaderCache::iterator fragment = s_FragmentShaders.find(key);
    if (fragment == s_FragmentShaders.end())
        fragment = s_FragmentShaders.emplace(key, MakeShader(GL_FRAGMENT_SHADER, GenerateFragmentShader(key))).first;
    std::unique_ptr<FixedFunctionProgramGLES20> program(
        new FixedFunctionProgramGLES20(vertex->second, fragment->second));
    return *s_Programs.emplace(key, std::move(program)).first->second;
}

// Shaders still attached to a program are only marked by DeleteShader; GL frees them once clearing
// s_Programs deletes the programs. References obtained earlier are dangling afterwards.
void DeleteFixedFunctionPrograms()
{
    GLESEntryPoints& gl = GetGLES();
    for (const auto& entry : s_VertexShaders)
        gl.DeleteShader(entry.second);
    for (const auto& entry : s_FragmentShaders)
        gl.DeleteShader(entry.second);
    s_VertexShaders.clear();
    s_FragmentShaders.clear();
    s_Programs.clear();
}

void GetFixedFunctionCacheSizes(int& vertexShaders, int& fragmentShaders, int& programs)
{
    vertexShaders = static_cast<int>(s_VertexShaders.size());
    fragmentShaders = static_cast<int>(s_FragmentShaders.size());
    programs = static_cast<int>(s_Programs.size());
}
