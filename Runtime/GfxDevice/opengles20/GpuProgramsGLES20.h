// GpuProgramsGLES20: GLSL programs on OpenGL ES 2.0. GlslGpuProgramGLES20 is what a shader's
// "!!GLES" text becomes: its VERTEX and FRAGMENT sections (plus the common code outside them)
// are compiled and linked with the engine's fixed attribute locations; fog variants are patched
// into the texts and built on first use. The building blocks (compile, info log, section
// extraction, uniform discovery, fog patch) and the alias table of built-in uniform names are
// shared with the generated fixed-function programs.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <string>

// Uniform aliases: further names that address built-ins.
enum BuiltinUniformKind
{
    kBuiltinUniformFloat = 0,
    kBuiltinUniformVec4 = 1,
    kBuiltinUniformMat4 = 2,
    kBuiltinUniformMat3 = 3
};
struct BuiltinUniformAlias
{
    int m_Row;
    const char* m_Alias;
    const char* m_BuiltinName;
    int m_BuiltinIndex; // a GLSL matrix for the matrix kinds, else a vector parameter
    int m_Kind;
    int m_Location; // not read
};
const int kBuiltinUniformAliasCount = 51;
// The first row whose alias or built-in name is name; null when none.
const BuiltinUniformAlias* FindBuiltinUniformAlias(const char* name);
const BuiltinUniformAlias& GetBuiltinUniformAlias(int row);

// Stores location in the binding table entry of a built-in GLSL matrix; false for other names.
bool SetBuiltinGLSLMatrixLocation(BuiltinMatrixBindings& bindings, const char* name, int location);

// Info-log kinds: 0 and 1 shaders, 2 programs. Prints a non-empty log; answers whether there was one.
bool PrintGLSLInfoLog(unsigned object, int kind);
bool CompileGLSLShader(unsigned shader, const std::string& text);
// The text between "#ifdef <name>" and its matching "#endif" (nested conditionals skipped
// whole); remainder gets the text around it. Empty (remainder = text) when missing or unmatched.
std::string ExtractShaderSection(const std::string& text, const char* name, std::string& remainder);
bool CompileVertexShader(const std::string& text, ChannelAssigns& channels, unsigned program, unsigned& shader);
bool CompileFragmentShader(const std::string& text, unsigned& shader);
// The name (terminated, cut to capacity) and GL type of the program's active uniform index.
unsigned GetActiveUniformGLES20(unsigned program, int index, char* name, int capacity);
// Adds a float, vector or matrix uniform of GL type `type` as a parameter; false for other types.
bool AddUniformParameterGLES20(GpuProgramParameters& parameters, unsigned type, int location, const char* name);
// Sends the vector and matrix parameters' values from properties (or the built-ins) to the
// current program.
void UploadUniformParametersGLES20(const GpuProgramParameters& parameters, const ShaderLang::PropertySheet* properties);
void CollectProgramUniforms(unsigned program, GpuProgramParameters& parameters);
bool PatchFogIntoShaders(std::string& vertex, std::string& fragment, int fogMode);

class GlslGpuProgramGLES20 : public GpuProgramGL
{
public:
    // text: the program after the "!!GLES" tag.
    explicit GlslGpuProgramGLES20(const std::string& text);
    ~GlslGpuProgramGLES20() override;

    void ApplyGpuProgram(const ShaderLang::PropertySheet* properties) override {}
    const ChannelAssigns* GetChannels() const override { return &m_Channels; }
    const GpuProgramParameters* GetParams() const override { return &m_Params[0]; }

    // Picks the variant for the device's fog mode (building it on first use), makes it current
    // and uploads its uniforms. Answers the variant; bindings receives its matrix table.
    int ApplyGLES20(const ShaderLang::PropertySheet* properties, const BuiltinMatrixBindings*& bindings);

    unsigned GetGLProgram(int variant) const { return m_Programs[variant]; }
    bool IsVariantFailed(int variant) const { return m_VariantFailed[variant]; }
    const GpuProgramParameters& GetVariantParams(int variant) const { return m_Params[variant]; }

private:
    bool BuildFogVariant(int variant);

    GpuProgramParameters m_Params[4];
    BuiltinMatrixBindings m_MatrixBindings[4];
    ChannelAssigns m_Channels;
    std::string m_VertexText;
    std::string m_FragmentText;
    unsigned m_VertexShaders[4];
    unsigned m_FragmentShaders[4];
    int m_FogColorLocation[4];
    int m_FogParamsLocation[4];
    bool m_VariantFailed[4];
};

// The GL program last made current (-1 unset), shared by every program path of the device.
int GetCurrentGLProgramGLES20();
void SetCurrentGLProgramGLES20(int program);
// glUseProgram unless program is already current.
void UseProgramGLES20(unsigned program);
