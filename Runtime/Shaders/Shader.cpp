// Shader and CGProgram. Main thread.
#include "Runtime/Shaders/Shader.h"

#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/Library/Pass.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Turns a shader's script text into its parsed form and manages that form until the shader dies.
// Text that gives no usable result leaves the shader on one built-in default, shared by all such
// shaders and freed only at shutdown. Each Parse is followed by FindShadowPasses, because
// installing a parsed form clears the pass pointers. A list of live shaders lets global LOD
// changes, device reloads and shutdown reach every one of them.
ORVIK_IMPLEMENT_CLASS(Shader);
ORVIK_IMPLEMENT_TRANSFER(Shader);
ORVIK_IMPLEMENT_CLASS(CGProgram);

namespace
{
// Draws a constant magenta with culling off and needs no property from the material.
const char kDefaultShaderText[] = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull "
                                  "Off SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";

// Not owned by any shader: SetParsed spares it and ShutdownShaders deletes it. Null until a device
// exists.
ShaderLang::IntShader* s_DefaultParsed = nullptr;
// Created by GetDefault on demand; the destructor clears it, so a later call makes a new one.
Shader* s_DefaultShader = nullptr;
// Every live shader, for LOD changes and reloads.
std::vector<Shader*> s_Shaders;

const char* const kShaderLogSource = "Runtime/Shaders/Shader";

// Builds the shared default once a device can build passes.
void EnsureDefaultParsed()
{
    // Without a device the pointer stays null and a later call tries again, which is why several
    // places call this before using it.
    if (s_DefaultParsed || !IsGfxDevice())
        return;
    ShaderLang::ShaderErrors errors;
    ShaderLang::ParserShader* tree = nullptr;
    s_DefaultParsed = ShaderLang::ParseShader(kDefaultShaderText, std::strlen(kDefaultShaderText), tree, errors);
    // The parse tree is handed to the caller, who must delete it; the built shader does not need
    // it any more.
    delete tree;
    if (!errors.IsEmpty())
        ORVIK_LOG_FROM("Default Shader has errors! Something is wrong.", kLogModeError, kShaderLogSource);
}
} // namespace

ShaderLang::IntShader* GetDefaultShaderLangShader()
{
    EnsureDefaultParsed();
    return s_DefaultParsed;
}

Shader::Shader(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Parsed(nullptr), m_ShadowCaster(nullptr), m_ShadowCollector(nullptr),
      m_NeedsReparse(false), m_ParseUnderWay(false), m_EverParsed(false)
{
    InitShaderGlobals();
    SetGfxReloadHook(kGfxReloadHookShaders, &Shader::ReloadAllShaders);
    EnsureDefaultParsed();
    // Until its own text is parsed the shader uses the shared default, or has no parsed form if
    // there is no device yet.
    m_Parsed = s_DefaultParsed;
    s_Shaders.push_back(this);
    // The search runs PostLoadSetup on the shared default, so it is left out on a loading thread;
    // AfterLoad searches once it has parsed the text.
    if (mode != kCreateObjectFromLoadingThread)
        FindShadowPasses();
}

Shader::~Shader()
{
    SetParsed(nullptr);
    // A persistent shader keeps its entry in the name table, so its name stays known after the
    // object is gone.
    if (!IsPersistent())
        if (ScriptMapper* mapper = GetScriptMapperIfExists())
            mapper->RemoveShader(*this);
    m_Materials.Clear();
    // Leaving the list is essential: LOD changes and reloads follow every pointer in it.
    s_Shaders.erase(std::remove(s_Shaders.begin(), s_Shaders.end(), this), s_Shaders.end());
    if (s_DefaultShader == this)
        s_DefaultShader = nullptr;
}

template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtr())
    {
        // Report-only: the shaders this one needs (unused-asset collection keeps them).
        std::vector<PPtr<Shader>> used;
        // With no parsed form both fields are still transferred, as an empty list and a null
        // reference.
        if (m_Parsed)
            for (int id : m_Parsed->GetReferencedShaders())
                used.push_back(PPtr<Shader>::FromInstanceID(id));
        transfer.Transfer(used, "usedScriptsPPtrHack", kMetaFlagHidden);
        PPtr<Shader> fallback;
        if (m_Parsed && !m_Parsed->GetFallback().empty())
            if (ScriptMapper* mapper = GetScriptMapperIfExists())
                fallback = mapper->LookupShader(m_Parsed->GetFallback());
        transfer.Transfer(fallback, "m_Fallback", kMetaFlagHidden);
    }
}

// Takes ownership of parsed unless it is the shared default. The shadow passes point into the old
// form, so they are cleared with it and the caller must search again. Do not pass the form already
// held, unless it is the default: it would be deleted and then stored.
void Shader::SetParsed(ShaderLang::IntShader* parsed)
{
    if (m_Parsed && m_Parsed != s_DefaultParsed)
        delete m_Parsed;
    m_Parsed = parsed;
    m_ShadowCaster = nullptr;
    m_ShadowCollector = nullptr;
}

void Shader::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Parse(GetScriptText().data(), GetScriptText().size());
    FindShadowPasses();
}

void Shader::SetScriptText(const std::string& text, bool keep)
{
    SetScriptAndParse(text);
}

// Returns false when the shader ends up without a parsed form of its own, which includes any call
// made without a device.
bool Shader::SetScriptAndParse(const std::string& text)
{
    SetScriptTextUnchecked(text);
    m_ShadowCaster = nullptr;
    m_ShadowCollector = nullptr;
    Parse(text.data(), text.size());
    FindShadowPasses();
    return IsSupported();
}

void Shader::Parse(const char* text, size_t length)
{
    // Cleared before the outcome is known, so a text that fails is not left marked for another
    // parse.
    m_NeedsReparse = false;
    m_EverParsed = true;
    // While the parse is under way the shader answers lookups with null, so a chain of
    // Fallback, UsePass or Dependency names leading back here ends as not found.
    SetParsed(nullptr);
    m_ParseUnderWay = true;
    ShaderLang::ParserShader* tree = nullptr;
    ShaderLang::IntShader* result = ShaderLang::ParseShader(text, length, tree, m_Errors);
    delete tree;
    m_ParseUnderWay = false;
    // Read before EnsureDefaultParsed, which may run a parse of its own and change the shared
    // name.
    m_ParsedName = ShaderParser::GetContext().currentShaderName;
    EnsureDefaultParsed();
    if (!result)
    {
        // Without a device nothing is built: that is no verdict on the text.
        if (IsGfxDevice())
            ConsolePrintf("Unsupported: %s\n", m_ParsedName.c_str());
        // Without a device the default may be null too, so m_Parsed can be null after a parse; the
        // other methods check for that.
        SetParsed(s_DefaultParsed);
        return;
    }
    if (result->GetSubShaders().empty())
    {
        // ParseShader answers null for this; kept as a guard.
        LogMessageString(FormatString("No valid subshaders in '%s'.shader", m_ParsedName.c_str()), 0, kShaderLogSource,
                         __LINE__, kLogModeError, GetInstanceID());
        delete result;
        SetParsed(s_DefaultParsed);
        return;
    }
    SetParsed(result);
}

bool Shader::IsSupported() const
{
    // The shared default counts as unsupported, so the shader from GetDefault answers false as
    // well.
    return m_Parsed && m_Parsed != s_DefaultParsed;
}

void Shader::FindShadowPasses()
{
    m_ShadowCaster = nullptr;
    m_ShadowCollector = nullptr;
    if (!m_Parsed || m_Parsed->GetSubShaders().empty())
        return;
    m_Parsed->PostLoadSetup();
    const int lightMode = GetShaderTagID("LIGHTMODE");
    // Goes through every subshader, not just the one in use, and keeps the first pass of each
    // kind. For passes tagged Vertex, ShadowCaster, ShadowCaster it keeps the second. Names are
    // compared in upper case, so the case used in the script does not matter.
    for (const ShaderLang::SubShader* subShader : m_Parsed->GetSubShaders())
    {
        for (int i = 0; i < subShader->GetTotalPassCount(); ++i)
        {
            ShaderLang::Pass* pass = subShader->GetPass(i);
            const int value = pass->GetTag(lightMode);
            // -1 means the pass has no LIGHTMODE tag.
            if (value == -1)
                continue;
            const std::string name = ToUpperString(GetShaderTagName(value));
            if (!m_ShadowCaster && name == "SHADOWCASTER")
                m_ShadowCaster = pass;
            if (!m_ShadowCollector && name == "SHADOWCOLLECTOR")
                m_ShadowCollector = pass;
        }
    }
}

ShaderLang::PropertySheet* Shader::MakeProperties() const
{
    // With no parsed form the caller still gets a sheet of its own to delete, just an empty one.
    return m_Parsed ? m_Parsed->MakeProperties() : new ShaderLang::PropertySheet;
}

const ChannelAssigns* Shader::SetPass(int subShaderIndex, int passIndex, const ShaderLang::PropertySheet* sheet)
{
    // Pending draws belong to the state set before, so they must go out before ApplyPass changes
    // it. This happens even when an index is out of range and null is returned.
    FlushPendingDraws();
    if (!m_Parsed || subShaderIndex < 0 || subShaderIndex >= static_cast<int>(m_Parsed->GetSubShaders().size()))
        return nullptr;
    ShaderLang::SubShader& subShader = m_Parsed->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= subShader.GetTotalPassCount())
        return nullptr;
    return subShader.GetPass(passIndex)->ApplyPass(sheet);
}

int Shader::GetRenderQueue() const
{
    return m_Parsed ? m_Parsed->GetRenderQueue() : 2000;
}

// Returns the index of the first match in subshader order, or -1 when none matches.
int Shader::GetSubShaderWithTagValue(int tagID, int valueID) const
{
    if (!m_Parsed)
        return -1;
    const std::vector<ShaderLang::SubShader*>& subShaders = m_Parsed->GetSubShaders();
    for (size_t i = 0; i < subShaders.size(); ++i)
        if (subShaders[i]->GetTag(tagID) == valueID)
            return static_cast<int>(i);
    return -1;
}

int Shader::GetMaximumLOD() const
{
    return m_Parsed ? m_Parsed->GetMaximumLOD() : -1;
}

void Shader::RefreshMaterialQueues()
{
    const int queue = GetRenderQueue();
    // The next node is read after the call, so FollowShaderQueue must not take the material off
    // this list.
    for (MaterialList::Node* node = m_Materials.GetFirst(); node; node = m_Materials.GetNextOf(*node))
        node->GetOwner()->FollowShaderQueue(queue);
}

void Shader::SetMaximumLOD(int lod)
{
    // The shared default is never re-chosen through one shader.
    if (!m_Parsed || m_Parsed == s_DefaultParsed || lod == m_Parsed->GetMaximumLOD())
        return;
    // The new limit can change the shader's render queue, so its materials are told afterwards.
    m_Parsed->SetMaximumLOD(lod);
    RefreshMaterialQueues();
}

int Shader::GetGlobalMaximumLOD()
{
    return GetGlobalMaximumShaderLOD();
}

void Shader::SetGlobalMaximumLOD(int lod)
{
    if (lod == GetGlobalMaximumShaderLOD())
        return;
    // The limit has to be in place before the loop, which sets up each parsed form again under it.
    // A shader with no parsed form needs nothing now: FindShadowPasses runs the same setup after
    // its parse.
    SetGlobalMaximumShaderLOD(lod);
    for (Shader* shader : s_Shaders)
    {
        if (shader->m_Parsed && !shader->m_Parsed->GetSubShaders().empty())
            shader->m_Parsed->PostLoadSetup();
        shader->RefreshMaterialQueues();
    }
}

Shader* Shader::GetDefault()
{
    if (!s_DefaultShader)
    {
        s_DefaultShader = static_cast<Shader*>(CreateObjectFromClassId(kClassID, 0, nullptr, kCreateObjectDefault));
        if (!s_DefaultShader)
            return nullptr;
        s_DefaultShader->Reset();
        s_DefaultShader->SetParsed(GetDefaultShaderLangShader());
        s_DefaultShader->FindShadowPasses();
        // 13 is the value LookupExact treats as hidden.
        s_DefaultShader->SetHideFlags(13);
    }
    else if (!s_DefaultShader->m_Parsed)
        s_DefaultShader->SetParsed(GetDefaultShaderLangShader());
    return s_DefaultShader;
}

void Shader::ReleaseAllParsedShaders()
{
    // Afterwards no shader has a parsed form until it is parsed again. The shared default
    // survives, as SetParsed does not delete it.
    for (Shader* shader : s_Shaders)
    {
        shader->SetParsed(nullptr);
        shader->m_NeedsReparse = true;
    }
}

void Shader::ReloadAllShaders()
{
    // All are released before the first is parsed, so a Fallback or UsePass cannot pick up a form
    // built before the reload. A shader needed early is parsed through the lookup and skipped when
    // the loop reaches it.
    ReleaseAllParsedShaders();
    // A copy: parsing may look up (never create) shaders, but stay safe against changes.
    const std::vector<Shader*> shaders = s_Shaders;
    for (Shader* shader : shaders)
    {
        if (shader == s_DefaultShader)
        {
            shader->m_NeedsReparse = false;
            // Gets the shared form directly; its script text is not parsed.
            shader->SetParsed(GetDefaultShaderLangShader());
            continue;
        }
        if (!shader->m_NeedsReparse)
            continue; // parsed meanwhile through a lookup
        shader->Parse(shader->GetScriptText().data(), shader->GetScriptText().size());
        shader->FindShadowPasses();
    }
}

void Shader::ForgetDefaultParsed()
{
    // Shaders still alive must not keep a pointer to the deleted default.
    for (Shader* shader : s_Shaders)
        if (shader->m_Parsed == s_DefaultParsed)
            shader->m_Parsed = nullptr;
}

void ShutdownShaders()
{
    // Must come before the delete. Once s_DefaultParsed is null, SetParsed would take a leftover
    // pointer to the default for the shader's own form and delete it a second time.
    Shader::ForgetDefaultParsed();
    delete s_DefaultParsed;
    s_DefaultParsed = nullptr;
    CleanupShaderGlobals();
}

CGProgram::CGProgram(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
