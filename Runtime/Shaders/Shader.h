// Shader: the asset holding a shader's source text and, once parsed, the runtime shader
// (ShaderLang::IntShader) that materials draw with. A text that cannot be used leaves the shader
// with the shared built-in default, which draws everything magenta. Each shader keeps the
// messages of its last parse in its own error list and the materials using it in a list, so LOD
// changes can refresh their queues.
//
// CGProgram: a text asset with two extra strings that nothing else reads.
//
// Threads: main thread only.
#pragma once

#include "External/shaderlang/ShaderErrors.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <string>

namespace ShaderLang
{
class IntShader;
class Pass;
class PropertySheet;
} // namespace ShaderLang
class Material;

class Shader : public TextAsset
{
    ORVIK_DECLARE_OBJECT(Shader, TextAsset)
    ORVIK_DECLARE_TRANSFER(Shader)

public:
    typedef IntrusiveList<Material> MaterialList;

    Shader(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    // The name the text declares.
    const char* GetName() const override { return m_ParsedName.c_str(); }
    // Stores the text and parses it; the result tells whether it is usable.
    void SetScriptText(const std::string& text, bool keep) override;
    bool SetScriptAndParse(const std::string& text);

    void Parse(const char* text, size_t length);
    // Whether the shader runs its own text (not the default).
    bool IsSupported() const;
    // Chooses the active subshaders for the current LOD and finds the shadow passes.
    void FindShadowPasses();

    // Null while its parse is under way, or between a release and the next parse.
    ShaderLang::IntShader* GetShaderLangShader() const { return m_Parsed; }
    bool NeedsReparse() const { return m_NeedsReparse; }
    // Released, or holding text that was never parsed (a lookup before its own load finished).
    bool IsParsePending() const { return m_NeedsReparse || !m_Parsed || (!m_EverParsed && !GetScriptText().empty()); }
    bool IsParseUnderWay() const { return m_ParseUnderWay; }
    const ShaderLang::ShaderErrors& GetErrors() const { return m_Errors; }
    ShaderLang::Pass* GetShadowCasterPass() const { return m_ShadowCaster; }
    ShaderLang::Pass* GetShadowCollectorPass() const { return m_ShadowCollector; }
    // A new sheet with the declared defaults.
    ShaderLang::PropertySheet* MakeProperties() const;
    // Applies pass n of subshader m; null for a pass that draws no geometry (or does not exist).
    const ChannelAssigns* SetPass(int subShaderIndex, int passIndex, const ShaderLang::PropertySheet* sheet);
    int GetRenderQueue() const;
    // -1 when none.
    int GetSubShaderWithTagValue(int tagID, int valueID) const;
    void AddMaterialUser(ListNode<Material>& link) { m_Materials.PushBack(link); }

    int GetMaximumLOD() const;
    void SetMaximumLOD(int lod);
    static int GetGlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

    // The default shader object (hide flags 13, never parsed itself).
    static Shader* GetDefault();
    static void ReleaseAllParsedShaders();
    static void ReloadAllShaders();
    // Before the shared default is deleted (ShutdownShaders).
    static void ForgetDefaultParsed();

protected:
    ~Shader() override;

private:
    void SetParsed(ShaderLang::IntShader* parsed);
    void RefreshMaterialQueues();

    ShaderLang::IntShader* m_Parsed;
    ShaderLang::Pass* m_ShadowCaster;
    ShaderLang::Pass* m_ShadowCollector;
    MaterialList m_Materials;
    std::string m_ParsedName;
    bool m_NeedsReparse;
    bool m_ParseUnderWay;
    bool m_EverParsed;
    ShaderLang::ShaderErrors m_Errors;
};

// Deletes the shared default parsed shader, then the shader globals.
void ShutdownShaders();
// The shared built-in parsed shader that draws magenta; made with the first Shader.
ShaderLang::IntShader* GetDefaultShaderLangShader();

class CGProgram : public TextAsset
{
    ORVIK_DECLARE_OBJECT(CGProgram, TextAsset)

public:
    CGProgram(BaseAllocator* allocator, ObjectCreationMode mode);

    std::string m_CGProgram;
    std::string m_CGProgramName; // the name it answers

protected:
    ~CGProgram() override {}
};
