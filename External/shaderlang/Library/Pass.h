// ShaderLang::Pass: one way of drawing an object: a render state, fixed-function texture stages
// with their combiners, optional program lists, a name, tags and a light mode telling the render
// loops when to use it. A grab pass draws nothing: it copies the screen area under the current
// camera into a temporary render texture that later passes sample as "_GrabTexture". Passes are
// shared between subshaders and shaders (use-passes, fallback copies), hence reference-counted.
//
// Threads: main thread only.
#pragma once

#include "External/shaderlang/Library/ShaderState.h"
#include "External/shaderlang/ShaderParseTree.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/TextureStage.h"

#include <cstdint>
#include <string>
#include <vector>

class RenderTexture;
struct TextureCombinersHandle;

namespace ShaderLang
{
class ShaderErrors;

enum PassKind
{
    kPassNormal = 0,
    kPassUse = 1,
    kPassGrab = 2
};

// Index into "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD",
// "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR".
enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrePassBase = 6,
    kLightModePrePassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9
};

class Pass
{
public:
    explicit Pass(int kind);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Light mode 0..9; also stores the light-mode word (mode << 16, bit 0 soft vegetation).
    int ComputeLightMode();
    bool IsSupported(const PropertySheet* sheet);
    // The pass's channels, or null for a pass that draws no geometry itself.
    const ChannelAssigns* ApplyPass(const PropertySheet* sheet);
    // Adds the pass's channel bindings (explicit, or implied by its fixed-function state) to out.
    void ComputeChannels(ChannelAssigns& out, const PropertySheet* sheet);

    int GetKind() const { return m_Kind; }
    const std::string& GetName() const { return m_Name; }
    const ParserTags& GetTags() const { return m_Tags; }
    // -1 when the pass has no such tag.
    int GetTag(int tagID) const;
    uint32_t GetLightModeWord() const { return m_LightModeWord; }
    int GetLightMode() const { return static_cast<int>(m_LightModeWord >> 16); }
    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    ChannelAssigns& GetChannels() { return m_Channels; }
    const std::vector<TextureStage>& GetStages() const { return m_Stages; }
    bool IsShadowPass() const;

private:
    friend Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors);
    friend Pass* BuildGrabPass(const ParserGrabPass& parsed);
    ~Pass();
    void ApplyGrabPass();

    int m_RefCount = 1;
    ShaderState m_State;
    ChannelAssigns m_Channels;
    std::string m_Name;
    int m_Kind;
    std::vector<TextureStage> m_Stages;
    TextureCombinersHandle* m_Combiners = nullptr;
    uint32_t m_LightModeWord = 0;
    ParserTags m_Tags;
};

// Needs the graphics device (state objects).
Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors);
Pass* BuildGrabPass(const ParserGrabPass& parsed);

// The current camera as a grab pass needs it. Installed by the camera layer; without it grab
// passes draw nothing.
struct GrabPassView
{
    float m_PixelWidth, m_PixelHeight;
    float m_Viewport[4]; // the camera's screen viewport in pixels: x, y, width, height
    Matrix4x4f m_Projection;
};
typedef bool (*GrabPassViewSource)(GrabPassView& view);
void SetGrabPassViewSource(GrabPassViewSource source);
// The texture the last grab pass filled, or null.
RenderTexture* GetCurrentGrabTexture();
// Forgets the grab texture without giving it back (the pool released everything).
void ForgetGrabTexture();
} // namespace ShaderLang
