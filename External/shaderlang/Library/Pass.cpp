// ShaderLang::Pass: building, channel set-up, support test and application of passes.
#include "External/shaderlang/Library/Pass.h"

#include "External/shaderlang/Library/ProgramList.h"
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cmath>
#include <cstring>

namespace ShaderLang
{
namespace
{
// Turns parsed passes into reference-counted runtime passes and applies them to the device.
// BuildPass copies the parsed state, creates the device state objects and attaches program lists,
// whose own bindings are merged into the pass's channels; ComputeChannels later completes those
// channels from the texture stages. IsSupported also creates the texture combiners, which
// ApplyPass uses and the destructor frees. A grab pass takes another path: ApplyGrabPass asks the
// installed view source for the camera and fills one temporary texture, shared by the grab passes
// through a file-level pointer. The names in this table must stay in LightMode order, because
// ComputeLightMode uses the index it finds as the mode.
const char* const kLightModeNames[] = {"ALWAYS",     "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
                                       "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR"};

// Null until SetGrabPassViewSource runs; ApplyGrabPass leaves early while it is.
GrabPassViewSource s_GrabViewSource = nullptr;
// On loan from the render buffer pool. It stays out after a grab so later passes can sample it,
// and goes back when the next grab takes a new one.
RenderTexture* s_GrabTexture = nullptr;

// The result is itself a tag ID, not text. Callers must test for -1 before passing it to
// GetShaderTagName.
int TagValue(const ParserTags& tags, const char* name)
{
    const ParserTags::const_iterator found = tags.find(GetShaderTagID(name));
    return found == tags.end() ? -1 : found->second;
}

// The fixed-function binding a texgen mode needs for stage i (-1: no texture environment).
void BindForTexGen(ChannelAssigns& channels, int texGen, int stage)
{
    // Sphere and cube modes derive their coordinates from the normal, so the stage's own set is
    // not bound. Object texgen binds nothing here. The remaining modes, and -1, take source 3:
    // stage 2 binds it to kBindTexCoord0 + 2.
    if (texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
        channels.Bind(1, kBindNormal); // the normal
    else if (texGen != kTexGenObject)
        channels.Bind(3, kBindTexCoord0 + stage); // the first texture coordinates
}
} // namespace

Pass::Pass(int kind) : m_Kind(kind) {}

Pass::~Pass()
{
    // A pass can outlive the device; the handle is then left alone, since there is nothing to
    // delete it with.
    if (m_Combiners && IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(m_Combiners);
}

void Pass::Release()
{
    // A pass is born with one reference, owned by whoever built it. The destructor is private, so
    // sharers must pair Retain with Release instead of deleting.
    if (--m_RefCount == 0)
        delete this;
}

int Pass::GetTag(int tagID) const
{
    const ParserTags::const_iterator found = m_Tags.find(tagID);
    return found == m_Tags.end() ? -1 : found->second;
}

bool Pass::IsShadowPass() const
{
    const int value = TagValue(m_Tags, "LIGHTMODE");
    return value != -1 &&
           (value == GetShaderTagID("SHADOWCASTER") || value == GetShaderTagID("SHADOWCOLLECTOR"));
}

int Pass::ComputeLightMode()
{
    int mode = kLightModeAlways;
    const int value = TagValue(m_Tags, "LIGHTMODE");
    // Without a LIGHTMODE tag the mode follows from the state: fixed-function lighting needs
    // vertex lights, anything else can be drawn in every loop. m_Lighting must therefore be filled
    // in before this runs.
    if (value == -1)
        mode = m_State.m_Lighting ? kLightModeVertex : kLightModeAlways;
    else
    {
        const std::string text = GetShaderTagName(value);
        const std::string upper = ToUpperString(text);
        int found = -1;
        for (int i = 0; i < static_cast<int>(sizeof(kLightModeNames) / sizeof(kLightModeNames[0])); ++i)
            if (upper == kLightModeNames[i])
                found = i;
        // An unknown name is reported but does not fail the pass, which falls back to the always
        // mode.
        if (found == -1)
            LogAtSite(kLogSiteInvalidLightMode, "Invalid lightMode: " + text, kLogModeError);
        mode = found == -1 ? kLightModeAlways : found;
    }
    // The mode sits in the upper half so that GetLightMode can shift it back: SHADOWCASTER is 8,
    // giving 0x00080000, or 0x00080001 once the option bit below is added. The assignment also
    // clears an option bit left by an earlier call.
    m_LightModeWord = static_cast<uint32_t>(mode) << 16;
    const int options = TagValue(m_Tags, "REQUIREOPTIONS");
    // A substring search, so the option is also found when the tag value lists several.
    if (options != -1 && ToUpperString(GetShaderTagName(options)).find("SOFTVEGETATION") != std::string::npos)
        m_LightModeWord |= 1u;
    return mode;
}

// Not a pure query: for a normal pass the first successful call creates the combiners, and later
// calls return early because they exist. The stages are thus built against the sheet given first.
bool Pass::IsSupported(const PropertySheet* sheet)
{
    if (m_Kind == kPassGrab)
        return RenderTexture::IsEnabled() && GetDeviceCaps().m_HasRenderToTexture;
    if (m_Kind != kPassNormal)
        return false;
    // Tested before any combiners are made, so a pass with a failed program or an unavailable
    // blend mode allocates nothing.
    if (!m_State.IsSupported())
        return false;
    if (m_Combiners)
        return true;
    if (!IsGfxDevice())
        return false;
    // Tells the combiners whether a primary colour will reach them: from lighting, a vertex
    // program, a bound colour channel or the colour material. The answer is kept with the handle,
    // so these inputs should be settled before the first call.
    const bool primaryColor = m_State.m_Lighting || m_State.GetProgramList(ShaderState::kVertexSlot) ||
                              m_Channels.GetSourceForTarget(kBindColor) != -1 || m_State.m_ColorMaterial != 0;
    m_Combiners = GetGfxDevice().CreateTextureCombiners(static_cast<int>(m_Stages.size()), m_Stages.data(), sheet,
                                                        primaryColor, m_State.m_SeparateSpecular != 0);
    return m_Combiners != nullptr;
}

const ChannelAssigns* Pass::ApplyPass(const PropertySheet* sheet)
{
    if (m_Kind == kPassGrab)
    {
        ApplyGrabPass();
        return nullptr;
    }
    if (m_Kind != kPassNormal)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    m_State.Apply(sheet);
    // Asked after the state is applied, because that is what selects the programs. Texture
    // combiners are needed only when no program is active.
    if (!device.IsGpuProgramActive())
    {
        // Called for its side effect, creating the combiners for a pass whose support was not
        // tested beforehand.
        if (!m_Combiners)
            IsSupported(sheet);
        device.SetTextureCombiners(m_Combiners, sheet);
    }
    return &m_Channels;
}

// Works on m_Channels itself and then merges it into out, so the completed bindings are also what
// ApplyPass returns later.
void Pass::ComputeChannels(ChannelAssigns& out, const PropertySheet* sheet)
{
    const bool hasVertexPrograms = m_State.GetProgramList(ShaderState::kVertexSlot) != nullptr;
    // The map is non-zero when the shader wrote bindings or when a program brought its own through
    // SetProgram. It is also non-zero after an earlier call filled in the implied bindings, so
    // repeated calls come this way.
    if (m_Channels.GetTargetMap() != 0)
    {
        bool unbind = true;
        // Without a vertex program the generic texture coordinate target is spread over the
        // stages. Bound to source 3 with three stages, the second of them using a sphere map, it
        // becomes source 3 on kBindTexCoord0 and kBindTexCoord0 + 2. With a vertex program it is
        // dropped without being spread.
        if (!hasVertexPrograms)
        {
            const int source = m_Channels.GetSourceForTarget(kBindTexCoord);
            if (source == -1)
                unbind = false;
            else
            {
                // A texture the shader does not declare (a built-in or global one) has no texgen
                // either: its stage reads the coordinates too. Only a declared texgen opts out.
                for (size_t i = 0; i < m_Stages.size(); ++i)
                {
                    const TexEnv* texEnv = sheet ? sheet->GetTexEnv(ShaderPropertyName(m_Stages[i].m_Texture.m_TextureName)) : nullptr;
                    if (!texEnv || texEnv->GetTexGen() == kTexGenNone)
                        m_Channels.Bind(source, kBindTexCoord0 + static_cast<int>(i));
                }
            }
        }
        // Must follow the loop above, which reads the source from this binding.
        if (unbind)
            m_Channels.Unbind(kBindTexCoord);
    }
    else
    {
        // No bindings at all: position is always needed, and the rest is implied by lighting,
        // colour material and the textures in use.
        m_Channels.Bind(0, kBindVertex);
        if (m_State.m_Lighting)
            m_Channels.Bind(1, kBindNormal);
        if (m_State.m_ColorMaterial != 0)
            m_Channels.Bind(2, kBindColor);
        for (size_t i = 0; i < m_Stages.size(); ++i)
        {
            int dimension = -1, texGen = -1;
            GetTexEnvDimensionAndTexGen(sheet, ShaderPropertyName(m_Stages[i].m_Texture.m_TextureName), dimension,
                                        texGen);
            BindForTexGen(m_Channels, texGen, static_cast<int>(i));
        }
        ProgramList* fragment = m_State.GetProgramList(ShaderState::kFragmentSlot);
        // A fragment program on its own still gets its coordinates from fixed-function vertex
        // processing, so the textures it samples imply bindings just as stages do. The variants
        // are all visited because the keywords may select a different one at each draw.
        if (fragment && !hasVertexPrograms)
        {
            for (int p = 0; p < fragment->GetCount(); ++p)
            {
                const GpuProgramParameters* params = fragment->GetProgram(p)->GetParams();
                if (!params)
                    continue;
                const std::vector<GpuProgramParameters::TextureParameter>& textures = params->GetTextureParams();
                // Stops at eight textures, so the highest target bound here is kBindTexCoord0 + 7.
                for (size_t i = 0; i < textures.size() && i < 8; ++i)
                {
                    int dimension = -1, texGen = -1;
                    GetTexEnvDimensionAndTexGen(sheet, ShaderPropertyName(textures[i].m_PropertyID), dimension, texGen);
                    BindForTexGen(m_Channels, texGen, static_cast<int>(i));
                }
            }
        }
    }
    out.MergeFrom(m_Channels);
}

// The caller receives the single initial reference. Program errors go to errors and still yield a
// pass, whose state then reports itself unsupported.
Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors)
{
    Pass* pass = new Pass(kPassNormal);
    const ParserState& scope = parsed.state;
    ShaderState& state = pass->m_State;
    state.m_AlphaRef = scope.alphaRef;
    state.m_Shininess = scope.shininess;
    state.m_Lighting = scope.lighting;
    state.m_AlphaToMask = scope.alphaToMask;
    state.m_Color = scope.color;
    state.m_Diffuse = scope.diffuse;
    state.m_Ambient = scope.ambient;
    state.m_Specular = scope.specular;
    state.m_Emission = scope.emission;
    state.m_SeparateSpecular = scope.separateSpecular;
    state.m_FogStart = scope.fogStart;
    state.m_FogEnd = scope.fogEnd;
    state.m_FogDensity = scope.fogDensity;
    state.m_FogColor = scope.fogColor;
    state.m_FogMode = scope.fogMode;
    state.m_ColorMaterial = scope.colorMaterial;

    GfxDevice& device = GetGfxDevice();
    BlendDescription blend;
    blend.m_SrcBlend = scope.blendSrc;
    blend.m_DstBlend = scope.blendDst;
    blend.m_SrcBlendAlpha = scope.blendSrcAlpha;
    blend.m_DstBlendAlpha = scope.blendDstAlpha;
    blend.m_RenderTargetWriteMask = scope.colorMask;
    blend.m_AlphaTest = scope.alphaTest;
    blend.m_AlphaToMask = scope.alphaToMask ? 1 : 0;
    state.m_Blend = device.CreateBlendState(blend);
    DepthDescription depth;
    depth.m_DepthWrite = scope.depthWrite ? 1 : 0;
    depth.m_DepthFunc = scope.depthTest;
    state.m_Depth = device.CreateDepthState(depth);
    RasterDescription raster;
    raster.m_CullMode = scope.cull;
    raster.m_DepthBias = scope.offsetUnits;
    raster.m_SlopeScaledDepthBias = scope.offsetFactor;
    state.m_Raster = device.CreateRasterState(raster);

    // Only targets whose mask bit is set have a source worth reading. This comes before the
    // programs are attached, so their bindings are merged on top of the explicit ones.
    for (int target = 0; target < kBindTargetCount; ++target)
        if (scope.bindings.targetMask & (1u << target))
            pass->m_Channels.Bind(scope.bindings.source[target], target);
    pass->m_Channels.RecomputeDirectlyWired();

    pass->m_Tags = scope.tags;
    pass->m_Name = scope.name;

    for (int slot = 0; slot < ShaderState::kProgramSlotCount; ++slot)
    {
        if (!parsed.programs[slot])
            continue;
        // The new list carries one reference and SetProgram takes another if it keeps the list.
        // Dropping ours leaves the state as sole owner, or deletes a list that was refused.
        ProgramList* list = BuildProgramList(*parsed.programs[slot], errors);
        state.SetProgram(slot, list, pass->m_Channels);
        list->Release();
    }

    pass->m_Stages.resize(parsed.stages.size());
    for (size_t i = 0; i < parsed.stages.size(); ++i)
    {
        const ParserTextureStage& from = parsed.stages[i];
        TextureStage& to = pass->m_Stages[i];
        to.m_Texture.m_TextureName = from.texture;
        to.m_Texture.m_MatrixName = from.matrix;
        to.m_ColorCombiner = from.colorCombiner;
        to.m_AlphaCombiner = from.alphaCombiner;
        if (from.hasConstantColor)
        {
            to.m_ConstantColor = from.constantColor;
            to.m_HasConstantColor = true;
        }
    }
    return pass;
}

// Fills in no state, programs or stages, so unlike BuildPass it needs no graphics device.
Pass* BuildGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = new Pass(kPassGrab);
    pass->m_Name = parsed.name;
    pass->m_Tags = parsed.tags;
    return pass;
}

void Pass::ApplyGrabPass()
{
    GrabPassView view;
    // Without a camera the previous grab, if any, stays current.
    if (!s_GrabViewSource || !s_GrabViewSource(view))
        return;
    int width, height;
    // The buffer matches the target being drawn to. Otherwise it takes the camera's size rounded
    // to the nearest pixel: 639.6 becomes 640.
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        width = static_cast<int>(view.m_PixelWidth + 0.5f);
        height = static_cast<int>(view.m_PixelHeight + 0.5f);
    }
    RenderBufferManager& pool = GetRenderBufferManager();
    // Returned before the new request, so one buffer at most is held here. If the request fails
    // the pointer ends up null, not pointing at the returned buffer.
    if (s_GrabTexture)
        pool.ReleaseTempBuffer(s_GrabTexture);
    s_GrabTexture = pool.GetTempBuffer(width, height, kDepthFormat24, kRTFormatARGB32, false, false);
    if (!s_GrabTexture)
        return;
    // The origin may be negative, where a plain cast would round towards zero: -0.6 + 0.5 is -0.1,
    // which floor takes to -1 and a cast to 0. Sizes are not negative, so the cast is enough for
    // them.
    s_GrabTexture->GrabPixels(static_cast<int>(std::floor(view.m_Viewport[0] + 0.5f)),
                              static_cast<int>(std::floor(view.m_Viewport[1] + 0.5f)),
                              static_cast<int>(view.m_Viewport[2] + 0.5f), static_cast<int>(view.m_Viewport[3] + 0.5f));
    s_GrabTexture->SetFilterMode(kTexFilterBilinear);
    const ShaderPropertyName grabName("_GrabTexture");
    SetGlobalTextureProperty(s_GrabTexture, grabName);
    if (PropertySheet* global = GetGlobalProperties())
    {
        if (TexEnv* texEnv = global->GetTexEnv(grabName))
        {
            // Eye-linear coordinates through the projection, then from clip space to 0..1.
            Matrix4x4f toTexture;
            toTexture.SetIdentity();
            // Scales and offsets x, y and z by a half. The offset is multiplied by w, so it holds
            // before the perspective division: x = -w gives 0 and x = w gives w, which divide to 0
            // and 1.
            for (int row = 0; row < 3; ++row)
            {
                toTexture.Get(row, row) = 0.5f;
                toTexture.Get(row, 3) = 0.5f;
            }
            Matrix4x4f matrix;
            MultiplyMatrices4x4(&matrix, toTexture, view.m_Projection);
            texEnv->SetMatrix(matrix);
            texEnv->SetTexGen(kTexGenEyeLinear);
        }
    }
}

void SetGrabPassViewSource(GrabPassViewSource source)
{
    s_GrabViewSource = source;
}

RenderTexture* GetCurrentGrabTexture()
{
    return s_GrabTexture;
}

void ForgetGrabTexture()
{
    // Keeps the next grab from returning a buffer that the pool has already taken back.
    s_GrabTexture = nullptr;
}
} // namespace ShaderLang
