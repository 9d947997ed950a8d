// ScriptMapper. Main thread.
#include "Runtime/Shaders/ScriptMapper.h"

#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Shader.h"

// Finds shaders by name, for callers and for the shader library while it builds another shader.
// The object-to-name map is the one that is serialized; the name-to-object map is derived from it,
// rebuilt after reading or adding, and edited alongside it on removal. A lookup tries the exact
// name, then the table of renamed built-ins. Lookups from the library arrive through a callback
// set in the constructor and may parse the shader found, so parses can nest.
ORVIK_IMPLEMENT_CLASS(ScriptMapper);
ORVIK_IMPLEMENT_TRANSFER(ScriptMapper);

namespace
{
// Old names of built-in shaders and their current names, searched in order.
const char* const kRenamedShaders[][2] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
};

const int kHiddenHideFlags = 13; // bits 0, 2 and 3

ShaderLang::IntShader* LookupForBuilder(const std::string& name, int& instanceID)
{
    // Set first so that the caller gets ID 0 when there is no mapper. The mapper is fetched on
    // each call, not remembered, so the callback holds no pointer that could outlive it.
    instanceID = 0;
    ScriptMapper* mapper = GetScriptMapperIfExists();
    return mapper ? mapper->FindShaderLangShader(name, instanceID) : nullptr;
}
} // namespace

ScriptMapper::ScriptMapper(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
    ShaderLang::SetShaderLookupFunction(&LookupForBuilder);
}

template <class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
    if constexpr (TransferFunction::IsReading())
        RebuildNameMap();
}

// Shaders may share a name. They are inserted by rising instance ID and a multimap keeps equal
// keys in insertion order, so LookupExact meets them in that order.
void ScriptMapper::RebuildNameMap()
{
    m_NameToObject.clear();
    for (const auto& entry : m_Shaders.m_ObjectToName)
        m_NameToObject.insert(std::make_pair(entry.second, entry.first));
}

void ScriptMapper::AddShader(Shader* shader, const std::string& name)
{
    if (!shader)
        return;
    const PPtr<Shader> reference(shader);
    // A shader has one name here: adding it again replaces the name, and the rebuild drops the old
    // one from the name map.
    m_Shaders.m_ObjectToName[reference] = name;
    RebuildNameMap();
}

// Matches by instance ID and never resolves a reference, as the shader may be in its destructor.
bool ScriptMapper::RemoveShader(Shader& shader)
{
    const int id = shader.GetInstanceID();
    const size_t before = m_NameToObject.size();
    for (auto it = m_NameToObject.begin(); it != m_NameToObject.end();)
        it = it->second.GetInstanceID() == id ? m_NameToObject.erase(it) : std::next(it);
    m_Shaders.m_ObjectToName.erase(PPtr<Shader>::FromInstanceID(id));
    return m_NameToObject.size() != before;
}

Shader* ScriptMapper::LookupExact(const std::string& name) const
{
    Shader* result = nullptr;
    const auto range = m_NameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        // A reference that resolves to null is skipped, so it cannot hide a live shader of the
        // same name.
        Shader* shader = it->second;
        if (!shader)
            continue;
        // A hidden shader is taken only while nothing else is found. With 10 visible, 20 hidden
        // and 30 visible, result goes 10, 10, 30. Only flags equal to 13 count as hidden.
        if (shader->GetHideFlags() != kHiddenHideFlags || !result)
            result = shader;
    }
    return result;
}

Shader* ScriptMapper::LookupShader(const std::string& name) const
{
    if (Shader* shader = LookupExact(name))
        return shader;
    // Reached only when the exact name fails, so a shader registered under an old name wins over
    // the table. The translated name is looked up as it is and not translated again.
    for (const auto& renamed : kRenamedShaders)
        if (name == renamed[0])
            return LookupExact(renamed[1]);
    return nullptr;
}

ShaderLang::IntShader* ScriptMapper::FindShaderLangShader(const std::string& name, int& instanceID)
{
    // The current name is shared parser state, and this may run in the middle of another shader's
    // parse. The lookup may load a shader, which parses it, and so may the code below; the name is
    // put back after each, or the outer Parse would record the wrong m_ParsedName.
    std::string& current = ShaderParser::GetContext().currentShaderName;
    const std::string saved = current;
    Shader* shader = LookupShader(name);
    current = saved;
    instanceID = 0;
    if (!shader)
        return nullptr;
    // A shader whose parse is under way answers null: cycles end as not found.
    if (shader->IsParseUnderWay())
        return nullptr;
    if (shader->IsParsePending())
    {
        shader->Parse(shader->GetScriptText().data(), shader->GetScriptText().size());
        // Parse drops the shadow passes along with the old parsed form, so they have to be found
        // again.
        shader->FindShadowPasses();
        current = saved;
    }
    instanceID = shader->GetInstanceID();
    return shader->GetShaderLangShader();
}

ScriptMapper* GetScriptMapperIfExists()
{
    return static_cast<ScriptMapper*>(GetGameManagerIfExists(ManagerContext::kScriptMapper));
}

ScriptMapper& GetScriptMapper()
{
    // Dereferenced without a check here: for callers that know the manager exists. Code that may
    // run without one uses GetScriptMapperIfExists.
    return *static_cast<ScriptMapper*>(GetManagerFromContext(ManagerContext::kScriptMapper));
}
