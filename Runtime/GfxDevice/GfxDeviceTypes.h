// GfxDeviceTypes: the value types of the graphics device interface: render-state descriptions
// (compared byte for byte, so every byte including padding is a named, zeroed field), the state
// objects made from them, the enumerations the device and its callers share, and the light and
// fog records.
//
// Threads: plain values; the state objects belong to the device (main thread).
#pragma once

#include "Runtime/Math/Color.h"

#include <cstdint>
#include <cstring>

// Compare functions of depth, stencil and alpha test. 0 disables the test.
enum CompareFunction
{
    kFuncDisabled = 0,
    kFuncNever = 1,
    kFuncLess = 2,
    kFuncEqual = 3,
    kFuncLEqual = 4,
    kFuncGreater = 5,
    kFuncNotEqual = 6,
    kFuncGEqual = 7,
    kFuncAlways = 8,
    kFuncCount
};

enum StencilOperation
{
    kStencilOpKeep = 0,
    kStencilOpZero = 1,
    kStencilOpReplace = 2,
    kStencilOpIncrSat = 3,
    kStencilOpDecrSat = 4,
    kStencilOpInvert = 5,
    kStencilOpIncrWrap = 6,
    kStencilOpDecrWrap = 7,
    kStencilOpCount
};

// The shader language's blend factors.
enum BlendMode
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcColor = 6,
    kBlendDstAlpha = 7,
    kBlendOneMinusDstAlpha = 8,
    kBlendSrcAlphaSaturate = 9,
    kBlendOneMinusSrcAlpha = 10,
    kBlendConstantColor = 11,
    kBlendOneMinusConstantColor = 12,
    kBlendConstantAlpha = 13,
    kBlendOneMinusConstantAlpha = 14,
    kBlendCount
};

// Colour write mask bits.
enum ColorWriteMask
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15
};

enum CullMode
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2
};

enum ClearFlags
{
    kClearColor = 1,
    kClearDepth = 2,
    kClearStencil = 4,
    kClearAll = 7
};

enum TexGenMode
{
    kTexGenNone = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5
};

// Texture dimensions as textures report them.
enum TextureDimension
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5
};

enum TextureFilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1
};

// Colour formats of render textures.
enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatCount
};

// Depth formats of render surfaces.
enum DepthBufferFormat
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2
};

// Immediate-mode primitives.
enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3
};

enum LightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2
};

enum FogMode
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3
};

// What the devices drive at most: fixed-function texture units (each with its texture coordinate
// set) and vertex lights. A device's capabilities may report fewer.
const int kMaxSupportedTextureUnits = 8;
const int kMaxSupportedVertexLights = 8;

// Renderer kinds: which program texts a device runs.
const int kRendererOpenGLES = 7;
const int kRendererOpenGLES20 = 8;

// Blending, colour mask and alpha test. The flag byte is compared like every other field.
struct BlendDescription
{
    int m_SrcBlend;
    int m_DstBlend;
    int m_SrcBlendAlpha;
    int m_DstBlendAlpha;
    int m_RenderTargetWriteMask;
    int m_AlphaTest; // a CompareFunction; 0 off
    uint8_t m_AlphaToMask;
    uint8_t m_Padding[3];

    BlendDescription()
    {
        std::memset(this, 0, sizeof(*this));
        m_SrcBlend = kBlendOne;
        m_DstBlend = kBlendZero;
        m_SrcBlendAlpha = kBlendOne;
        m_DstBlendAlpha = kBlendZero;
        m_RenderTargetWriteMask = kColorWriteAll;
        m_AlphaTest = kFuncDisabled;
    }
};

struct DepthDescription
{
    uint8_t m_DepthWrite; // bool
    uint8_t m_Padding[3];
    int m_DepthFunc; // a CompareFunction

    DepthDescription()
    {
        std::memset(this, 0, sizeof(*this));
        m_DepthWrite = 1;
        m_DepthFunc = kFuncLEqual;
    }
};

struct StencilDescription
{
    uint8_t m_StencilEnable; // bool
    uint8_t m_ReadMask;
    uint8_t m_WriteMask;
    uint8_t m_Padding;
    int m_StencilFuncFront;
    int m_StencilFailOpFront;
    int m_StencilZFailOpFront;
    int m_StencilPassOpFront;
    int m_StencilFuncBack;
    int m_StencilFailOpBack;
    int m_StencilZFailOpBack;
    int m_StencilPassOpBack;

    StencilDescription()
    {
        std::memset(this, 0, sizeof(*this));
        m_ReadMask = 255;
        m_WriteMask = 255;
        m_StencilFuncFront = kFuncAlways;
        m_StencilFuncBack = kFuncAlways;
    }
};

struct RasterDescription
{
    int m_CullMode;
    float m_DepthBias;            // polygon offset units
    float m_SlopeScaledDepthBias; // polygon offset factor

    RasterDescription()
    {
        std::memset(this, 0, sizeof(*this));
        m_CullMode = kCullBack;
    }
};

static_assert(sizeof(BlendDescription) == 28 && sizeof(DepthDescription) == 8 && sizeof(StencilDescription) == 36 &&
                  sizeof(RasterDescription) == 12,
              "descriptions have no hidden padding: they are compared byte for byte");

// Byte-wise order of descriptions, the key order of the devices' state-object caches.
template <typename Description> struct DescriptionLess
{
    bool operator()(const Description& a, const Description& b) const
    {
        return std::memcmp(&a, &b, sizeof(Description)) < 0;
    }
};

// State objects: made once per distinct description by the device, owned by it until it ends.
// The translated values are the device's own (GL enums on the GL devices).
struct BlendState
{
    BlendDescription m_Description;
    unsigned m_GLSrc, m_GLDst, m_GLSrcAlpha, m_GLDstAlpha;
};

struct DepthState
{
    DepthDescription m_Description;
    unsigned m_GLDepthFunc;
};

struct StencilState
{
    StencilDescription m_Description;
    unsigned m_GLFuncFront, m_GLFailFront, m_GLZFailFront, m_GLPassFront;
    unsigned m_GLFuncBack, m_GLFailBack, m_GLZFailBack, m_GLPassBack;
};

struct RasterState
{
    RasterDescription m_Description;
};

// One vertex light, as SetLight takes it.
struct VertexLightParams
{
    float m_Position[4]; // w 0: directional, shining along -xyz
    float m_SpotDirection[4];
    ColorRGBAf m_Color; // diffuse and specular
    float m_Range;
    float m_QuadAtten;
    float m_SpotAngle; // degrees; -1 for lights that are not spots
    int m_Type;        // a LightType
};

struct FogParams
{
    int m_Mode; // a FogMode
    ColorRGBAf m_Color;
    float m_Start;
    float m_End;
    float m_Density;
};
