// ShaderLang::IntShader and SubShader: building shaders from parse trees, pruning what the
// device cannot run, and choosing subshaders per render path.
#include "External/shaderlang/Library/IntShader.h"

#include "External/shaderlang/Library/Pass.h"
#include "External/shaderlang/Library/ProgramList.h"
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ShaderLang
{
namespace
{
// Null until SetShaderLookupFunction installs one. Until then a UsePass drops its subshader, while
// a fallback or dependency is reported as not found and the build goes on.
ShaderLookupFunction s_Lookup = nullptr;

// instanceID is cleared first because callers test it apart from the returned pointer: a
// dependency looks at the ID alone, and it must read 0 when no lookup is installed.
IntShader* LookupShader(const std::string& name, int& instanceID)
{
    instanceID = 0;
    return s_Lookup ? s_Lookup(name, instanceID) : nullptr;
}

// Tag names and tag values are both stored as IDs from the same name table, so the result can be
// compared with GetShaderTagID of a value or turned back into text with GetShaderTagName.
int TagIDIfKnown(const ParserTags& tags, const char* name)
{
    const ParserTags::const_iterator found = tags.find(GetShaderTagID(name));
    return found == tags.end() ? -1 : found->second;
}
} // namespace

void SetShaderLookupFunction(ShaderLookupFunction function)
{
    s_Lookup = function;
}

// SubShader

SubShader::~SubShader()
{
    // Each entry of m_Passes holds one reference, whether the pass was built here, borrowed by a
    // UsePass or shared by Clone, so one Release per entry balances them and a shared pass
    // outlives this subshader.
    for (Pass* pass : m_Passes)
        pass->Release();
}

// Takes over a reference the caller already holds. A newly built pass is handed in as it is; a
// pass that belongs to another subshader must be retained first, or the destructor would release a
// reference it doesn't own.
void SubShader::AppendPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_PassCount;
}

void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_PassCount;
}

int SubShader::GetTag(int tagID) const
{
    const ParserTags::const_iterator found = m_Tags.find(tagID);
    return found == m_Tags.end() ? -1 : found->second;
}

// Changes the subshader as well as testing it. Each call lowers m_PassCount again for every
// rejected shadow pass, so BuildIntShader calls it once per subshader. After a false result the
// passes behind the rejected one have not been looked at.
bool SubShader::IsSupported(const PropertySheet* sheet)
{
    const int rgbmValue = GetShaderTagID("VertexLMRGBM");
    const int lightModeTag = GetShaderTagID("LIGHTMODE");
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass* pass = m_Passes[i];
        if (pass->IsSupported(sheet))
        {
            ++i;
            continue;
        }
        if (pass->IsShadowPass())
        {
            // The pass stays in the list, so GetTotalPassCount still includes it and GetPass can
            // return it. With three passes, one of them a rejected shadow pass, the total is 3 and
            // the valid count 2.
            --m_PassCount;
            ++i;
            continue;
        }
        if (pass->GetTag(lightModeTag) == rgbmValue)
        {
            // The list's reference is given up before the entry goes. i stays put, since the erase
            // moves the next pass into this slot.
            pass->Release();
            m_Passes.erase(m_Passes.begin() + i);
            --m_PassCount;
            continue;
        }
        return false;
    }
    return true;
}

// Starts from empty channels, so a repeated call does not pile up old assignments. m_Channels
// keeps this subshader's own result, while out gathers those of all subshaders it is passed
// through.
void SubShader::ComputeChannels(ChannelAssigns& out, const PropertySheet* sheet)
{
    m_Channels = ChannelAssigns();
    for (Pass* pass : m_Passes)
        pass->ComputeChannels(m_Channels, sheet);
    out.MergeFrom(m_Channels);
}

// Derives the flags from the passes' light modes. PostLoadSetup runs this before it reads any
// flags, which is also what fills them in for clones.
void SubShader::ComputeLightModeFlags()
{
    m_LightModeFlags = 0;
    m_HasForwardAdd = false;
    m_ForwardAddUsesShadows = false;
    bool anyAlways = false;
    for (Pass* pass : m_Passes)
    {
        switch (pass->ComputeLightMode())
        {
        case kLightModeVertex:
            m_LightModeFlags |= kLightModeFlagVertex;
            break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            m_LightModeFlags |= kLightModeFlagVertexLM;
            break;
        case kLightModeForwardBase:
            m_LightModeFlags |= kLightModeFlagForward;
            break;
        case kLightModePrePassBase:
        case kLightModePrePassFinal:
            m_LightModeFlags |= kLightModeFlagPrePass;
            break;
        case kLightModeForwardAdd:
            // An additive pass sets no path flag: a subshader with nothing but such passes serves
            // no render path.
            m_HasForwardAdd = true;
            m_ForwardAddUsesShadows = m_ForwardAddUsesShadows || pass->GetState().UsesShadowPrograms();
            break;
        case kLightModeAlways:
            anyAlways = true;
            break;
        default:
            break;
        }
    }
    // Always passes count only when no other pass named a path. Always alone gives Vertex and
    // VertexLM; Always beside ForwardBase leaves just the Forward flag.
    if (m_LightModeFlags == 0 && anyAlways)
        m_LightModeFlags = kLightModeFlagVertex | kLightModeFlagVertexLM;
}

// The passes themselves are shared, not copied, so each is retained for the new list. The caller
// owns the returned subshader.
SubShader* SubShader::Clone() const
{
    SubShader* copy = new SubShader;
    for (Pass* pass : m_Passes)
    {
        pass->Retain();
        copy->m_Passes.push_back(pass);
    }
    // Counts the whole list rather than copying m_PassCount, which may already be lowered for
    // rejected shadow passes. BuildIntShader runs IsSupported on the clone, and that lowers the
    // count afresh.
    copy->m_PassCount = static_cast<int>(m_Passes.size());
    copy->m_Tags = m_Tags;
    copy->m_Channels = m_Channels;
    copy->m_LOD = m_LOD;
    return copy;
}

// IntShader

IntShader::IntShader() : m_DefaultProperties(new PropertySheet) {}

IntShader::~IntShader()
{
    for (SubShader* subShader : m_SubShaders)
        delete subShader;
    delete m_DefaultProperties;
}

// Can be run repeatedly: every result is reset before it is worked out. Needed after a build, as
// BuildIntShader and ParseShader leave the active indices at -1.
void IntShader::PostLoadSetup()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ComputeLightModeFlags();
    const int maximumLOD = m_MaximumLOD == -1 ? GetGlobalMaximumShaderLOD() : m_MaximumLOD;
    // Indexed by render path, so the order matters: 0 vertex, 1 vertex lit with lightmaps, 2
    // forward, 3 pre-pass. The "lower path" test below relies on it.
    static const uint32_t kPathBits[kRenderPathCount] = {kLightModeFlagVertex, kLightModeFlagVertexLM,
                                                          kLightModeFlagForward, kLightModeFlagPrePass};
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        m_ActiveSubShader[path] = -1;
        for (size_t i = 0; i < m_SubShaders.size(); ++i)
        {
            // The first match wins, so list order is priority. With a maximum of 150, a subshader
            // of LOD 200 is passed over and a later one of LOD 100 is taken.
            if (m_SubShaders[i]->GetLOD() <= maximumLOD && (m_SubShaders[i]->GetLightModeFlags() & kPathBits[path]))
            {
                m_ActiveSubShader[path] = static_cast<int>(i);
                break;
            }
        }
        // Forward and pre-pass give way to a better-placed subshader of a lower path.
        if (path >= 2 && m_ActiveSubShader[path] != -1)
        {
            for (int lower = 0; lower < path; ++lower)
            {
                // Strictly smaller, so a subshader that serves several paths keeps them all. If
                // vertex chose index 0 and forward index 1, forward becomes -1; if both chose 0,
                // both stay.
                if (m_ActiveSubShader[lower] != -1 && m_ActiveSubShader[lower] < m_ActiveSubShader[path])
                {
                    m_ActiveSubShader[path] = -1;
                    break;
                }
            }
        }
    }

    // Defaults for a shader without subshaders or without these tags. Both tags are read from
    // subshader 0 whatever its LOD, even when that is a clone from the fallback.
    m_RenderQueue = 2000;
    m_IgnoreProjector = false;
    if (m_SubShaders.empty())
        return;
    const SubShader& first = *m_SubShaders[0];
    const int queueValue = TagIDIfKnown(first.m_Tags, "QUEUE");
    if (queueValue != -1)
    {
        const std::string value = GetShaderTagName(queueValue);
        int queue = 2000;
        // A value that does not parse is logged and leaves the queue at 2000.
        if (ParseQueueTag(value, queue))
            m_RenderQueue = queue;
        else
            LogAtSite(kLogSiteUndefinedQueue, "Undefined Queue: '" + value + "'", kLogModeError);
    }
    const int projectorValue = TagIDIfKnown(first.m_Tags, "IGNOREPROJECTOR");
    m_IgnoreProjector = projectorValue != -1 && projectorValue == GetShaderTagID("true");
}

// Passing the value already set does nothing, so after a change of the global maximum a shader at
// -1 needs PostLoadSetup called directly.
void IntShader::SetMaximumLOD(int lod)
{
    if (lod == m_MaximumLOD)
        return;
    m_MaximumLOD = lod;
    PostLoadSetup();
}

int IntShader::GetTag(int tagID, bool firstOnly) const
{
    if (firstOnly)
        return m_SubShaders.empty() ? -1 : m_SubShaders[0]->GetTag(tagID);
    for (const SubShader* subShader : m_SubShaders)
    {
        const int value = subShader->GetTag(tagID);
        if (value != -1)
            return value;
    }
    return -1;
}

// The caller owns the copy and may change it without touching the shader's defaults.
PropertySheet* IntShader::MakeProperties() const
{
    return new PropertySheet(*m_DefaultProperties);
}

// Building

bool ParseQueueTag(const std::string& value, int& queue)
{
    static const struct
    {
        const char* name;
        int base;
    } kQueues[] = {{"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
    const std::string upper = ToUpperString(value);
    for (const auto& entry : kQueues)
    {
        const size_t length = std::strlen(entry.name);
        if (upper.compare(0, length, entry.name) != 0)
            continue;
        if (upper.size() == length)
        {
            queue = entry.base;
            return true;
        }
        // Blanks are allowed before the sign but not after it: "Geometry +5" parses, "Geometry +
        // 5" finds no digits and fails.
        size_t at = length;
        while (at < upper.size() && (upper[at] == ' ' || upper[at] == '\t'))
            ++at;
        bool negative = false;
        if (at < upper.size() && (upper[at] == '+' || upper[at] == '-'))
            negative = upper[at++] == '-';
        long long number = 0;
        size_t digits = 0;
        while (at < upper.size() && std::isdigit(static_cast<unsigned char>(upper[at])))
        {
            // Further digits are consumed but no longer added once number reaches nine digits. It
            // thus stays at or below 999999999, and adding the largest base, 4000, still fits an
            // int.
            if (number < 100000000)
                number = number * 10 + (upper[at] - '0');
            ++at;
            ++digits;
        }
        // Rejects text that merely starts with a queue name, such as "GeometryLast". No name in
        // the table is a prefix of another, so the remaining entries fail too.
        if (digits == 0)
            continue;
        queue = entry.base + static_cast<int>(negative ? -number : number);
        return true;
    }
    return false;
}

// Builds the passes in source order and takes tags and LOD from the parse tree. Support is not
// tested here; BuildIntShader does that once fallback subshaders have joined the list.
SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<int>& referencedShaders, ShaderErrors& errors)
{
    SubShader* subShader = new SubShader;
    for (const ParserBasePass* base : parsed.passes)
    {
        if (base->kind == kParserPassNormal)
            subShader->AppendPass(BuildPass(*static_cast<const ParserPass*>(base), errors));
        else if (base->kind == kParserPassGrab)
            subShader->AppendPass(BuildGrabPass(*static_cast<const ParserGrabPass*>(base)));
        else
        {
            // Names of any length: the shader part is everything before the last "/".
            const std::string& name = static_cast<const ParserUsePass*>(base)->name;
            // "A/B/BASE" splits into shader "A/B" and pass "BASE". A slash at position 0 would
            // leave the shader part empty, so it is refused like a missing one.
            const size_t slash = name.rfind('/');
            bool added = false;
            if (slash == std::string::npos || slash == 0)
                errors.Add("UsePass: unable to separate shader/passname part in '" + name + "'", -1, false);
            else
            {
                const std::string shaderName = name.substr(0, slash);
                const std::string passName = name.substr(slash + 1);
                int instanceID = 0;
                IntShader* found = LookupShader(shaderName, instanceID);
                if (found)
                {
                    // Recorded before the pass is searched for, so the reference stays in the list
                    // even if this subshader is then dropped.
                    if (instanceID != 0)
                        referencedShaders.push_back(instanceID);
                    if (!found->GetSubShaders().empty())
                    {
                        // Only the other shader's first subshader is searched, and every pass in
                        // it with a matching name is added, not just the first.
                        const SubShader& first = found->GetSubShader(0);
                        for (int i = 0; i < first.GetTotalPassCount(); ++i)
                        {
                            Pass* pass = first.GetPass(i);
                            if (pass->GetName() == passName)
                            {
                                pass->Retain();
                                subShader->AppendPass(pass);
                                added = true;
                            }
                        }
                    }
                }
            }
            if (!added)
            {
                // Deleting the subshader also releases the passes appended so far.
                delete subShader;
                return nullptr;
            }
        }
    }
    subShader->m_Tags = parsed.tags;
    subShader->m_LOD = parsed.lod;
    return subShader;
}

// The order is fixed: own subshaders, then the fallback's, then pruning, then channels. The caller
// owns the result, which is never null but may have no subshaders left.
IntShader* BuildIntShader(const ParserShader& parsed, ShaderErrors& errors)
{
    IntShader* shader = new IntShader;
    // A self-reference leaves m_Fallback empty, which skips the lookup below. The empty test comes
    // first so that an unnamed shader without a fallback isn't reported as falling back to itself.
    if (parsed.fallback.empty() || parsed.fallback != parsed.name)
        shader->m_Fallback = parsed.fallback;
    else
        errors.Add(FormatString("can't fallback to the same shader name '%s'", parsed.name.c_str()), 0, true);
    shader->m_Dependencies = parsed.dependencies;

    PropertySheet& defaults = *shader->m_DefaultProperties;
    for (const ParserProperty& property : parsed.properties)
    {
        const ShaderPropertyName id(property.name.c_str());
        switch (property.kind)
        {
        case kParserPropFloat:
        case kParserPropRange:
            defaults.SetFloat(id, property.value[0]);
            break;
        case kParserPropTexture:
            defaults.SetTexEnv(id, new TexEnv(property.texture.matrixName.c_str(),
                                              property.texture.defaultTexture.c_str(), property.texture.dimension,
                                              property.texture.texGen));
            break;
        default:
            defaults.SetVector(id, property.value);
            break;
        }
    }

    // A subshader dropped by a failed UsePass is left out and the others are still built.
    for (const ParserSubShader* parsedSubShader : parsed.subShaders)
        if (SubShader* subShader = BuildSubShader(*parsedSubShader, shader->m_ReferencedShaders, errors))
            shader->m_SubShaders.push_back(subShader);

    if (!shader->m_Fallback.empty())
    {
        int instanceID = 0;
        if (IntShader* fallback = LookupShader(shader->m_Fallback, instanceID))
        {
            // Clones go behind the shader's own subshaders, so PostLoadSetup prefers the own ones.
            // They are added before pruning, and so are tested against this shader's default
            // properties.
            for (const SubShader* subShader : fallback->m_SubShaders)
                shader->m_SubShaders.push_back(subShader->Clone());
        }
        else
            ConsolePrintf("Shader '%s': fallback shader '%s' not found\n", parsed.name.c_str(),
                          shader->m_Fallback.c_str());
        if (instanceID != 0)
            shader->m_ReferencedShaders.push_back(instanceID);
    }
    for (const std::pair<std::string, std::string>& dependency : shader->m_Dependencies)
    {
        int instanceID = 0;
        // Only the ID is used: a dependency is recorded as a reference and adds no subshaders.
        LookupShader(dependency.second, instanceID);
        if (instanceID != 0)
            shader->m_ReferencedShaders.push_back(instanceID);
        else
            ConsolePrintf("Shader '%s': dependency '%s' shader '%s' not found\n", parsed.name.c_str(),
                          dependency.first.c_str(), dependency.second.c_str());
    }

    std::vector<SubShader*>& subShaders = shader->m_SubShaders;
    // Runs from the back so that an erase does not shift entries still to be tested.
    for (size_t i = subShaders.size(); i-- > 0;)
    {
        if (!subShaders[i]->IsSupported(&defaults))
        {
            delete subShaders[i];
            subShaders.erase(subShaders.begin() + i);
        }
    }
    // Done after pruning, so removed passes add no channels. Rejected shadow passes are still in
    // their lists and do contribute.
    ChannelAssigns all;
    for (SubShader* subShader : subShaders)
        subShader->ComputeChannels(all, &defaults);
    return shader;
}

// parsedOut is set before any of the checks, so a null result can still come with a tree that the
// caller must free. Without a device the text is parsed for OpenGL ES 2.0, giving the tree and its
// errors but no shader.
IntShader* ParseShader(const char* text, size_t length, ParserShader*& parsedOut, ShaderErrors& errors)
{
    errors.ClearNonSticky();
    const int renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : kRendererOpenGLES20;
    parsedOut = ParseShaderText(text, length, renderer, errors);
    // Checks parse errors only. An error added later by BuildIntShader, such as a self-fallback,
    // does not by itself make the result null.
    if (!parsedOut || errors.HasErrors() || !IsGfxDevice())
        return nullptr;
    IntShader* shader = BuildIntShader(*parsedOut, errors);
    if (shader->GetSubShaders().empty())
    {
        // A shader that turned its fallback off may end up with no subshaders without an error,
        // though the result is null all the same.
        if (!parsedOut->fallbackOff)
            errors.Add("No subshaders can run on this graphics card", -1, true);
        delete shader;
        return nullptr;
    }
    return shader;
}
} // namespace ShaderLang
