// ShaderLang::IntShader: the runtime shader built from a parse tree: its subshaders (each a list
// of passes), the default property values it declares, its fallback and dependencies, and per
// render path the subshader in use under the current level of detail, with the render queue
// and the projector flag. ParseShader turns shader text into one; UsePass, Fallback and
// Dependency names are looked up through the script mapper (which may parse the named shader
// first: a nested use of the parser, which is fine as the lookup keeps the current name).
//
// Threads: main thread only.
#pragma once

#include "External/shaderlang/ShaderParseTree.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ShaderLang
{
class Pass;
class PropertySheet;
class ShaderErrors;

// Light-mode flags of a subshader: the render paths it serves.
enum SubShaderLightModeFlags
{
    kLightModeFlagVertex = 1 << 1,
    kLightModeFlagVertexLM = 1 << 2,
    kLightModeFlagForward = 1 << 4,
    kLightModeFlagPrePass = 1 << 8
};

class SubShader
{
public:
    SubShader() {}
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Rejected shadow passes only lower the pass count; a rejected "VertexLMRGBM" pass is
    // removed; any other rejected pass makes the subshader unsupported.
    bool IsSupported(const PropertySheet* sheet);
    void ComputeChannels(ChannelAssigns& out, const PropertySheet* sheet);
    void ComputeLightModeFlags();
    // Retains the pass and counts it.
    void InsertPassAtFront(Pass* pass);
    // Shares the passes (all counted), copies tags, channels and LOD; flags cleared.
    SubShader* Clone() const;

    // Appends (retained by the caller's reference) and counts.
    void AppendPass(Pass* pass);
    int GetValidPassCount() const { return m_PassCount; }
    int GetTotalPassCount() const { return static_cast<int>(m_Passes.size()); }
    Pass* GetPass(int index) const { return m_Passes[index]; }
    const ParserTags& GetTags() const { return m_Tags; }
    // -1 when absent.
    int GetTag(int tagID) const;
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    int GetLOD() const { return m_LOD; }
    uint32_t GetLightModeFlags() const { return m_LightModeFlags; }
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    bool ForwardAddUsesShadows() const { return m_ForwardAddUsesShadows; }
    bool IsShadowPassesOnly() const { return m_ShadowPassesOnly; }

    ParserTags m_Tags;
    int m_LOD = 0;

private:
    std::vector<Pass*> m_Passes;
    int m_PassCount = 0;
    ChannelAssigns m_Channels;
    uint32_t m_LightModeFlags = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddUsesShadows = false;
    bool m_ShadowPassesOnly = false;
};

class IntShader
{
public:
    enum
    {
        kRenderPathCount = 4
    };

    IntShader();
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    // Chooses the active subshader of each render path, the queue and the projector flag.
    void PostLoadSetup();
    // Runs PostLoadSetup again when the value changes; -1 follows the global maximum.
    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const { return m_MaximumLOD; }
    // The first subshader's value of the tag (firstOnly), or the first subshader's that has it;
    // -1 when none.
    int GetTag(int tagID, bool firstOnly) const;
    // A new sheet holding the declared defaults.
    PropertySheet* MakeProperties() const;

    std::vector<SubShader*>& GetSubShaders() { return m_SubShaders; }
    const std::vector<SubShader*>& GetSubShaders() const { return m_SubShaders; }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
    int GetActiveSubShaderIndex(int renderPath) const { return m_ActiveSubShader[renderPath]; }
    int GetRenderQueue() const { return m_RenderQueue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    const PropertySheet& GetDefaultProperties() const { return *m_DefaultProperties; }
    const std::string& GetFallback() const { return m_Fallback; }
    const std::vector<std::pair<std::string, std::string>>& GetDependencies() const { return m_Dependencies; }
    const std::vector<int>& GetReferencedShaders() const { return m_ReferencedShaders; }

private:
    friend IntShader* BuildIntShader(const ParserShader& parsed, ShaderErrors& errors);

    std::vector<SubShader*> m_SubShaders;
    int m_ActiveSubShader[kRenderPathCount] = {-1, -1, -1, -1};
    int m_RenderQueue = 2000;
    int m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    PropertySheet* m_DefaultProperties = nullptr;
    std::string m_Fallback;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
    std::vector<int> m_ReferencedShaders;
};

// Parses and builds text. The tree goes to parsedOut (null when scanning or parsing failed; the
// caller frees it). Null when the text did not parse, when it has errors, when no subshader can
// run, and always without a graphics device (nothing builds passes then).
IntShader* ParseShader(const char* text, size_t length, ParserShader*& parsedOut, ShaderErrors& errors);
IntShader* BuildIntShader(const ParserShader& parsed, ShaderErrors& errors);
// Null when a use-pass adds nothing (the subshader is dropped).
SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<int>& referencedShaders, ShaderErrors& errors);
// "Background" 1000, "Geometry" 2000, "AlphaTest" 2450, "Transparent" 3000, "Overlay" 4000, any
// case, each optionally followed by a signed offset.
bool ParseQueueTag(const std::string& value, int& queue);

// How the builder finds another shader's parsed form by name (the script mapper's lookup); out
// instanceID 0 and null when not found. Installed by the shader asset's module.
typedef IntShader* (*ShaderLookupFunction)(const std::string& name, int& instanceID);
void SetShaderLookupFunction(ShaderLookupFunction function);
} // namespace ShaderLang
