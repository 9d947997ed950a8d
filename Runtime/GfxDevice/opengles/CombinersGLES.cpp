// CombinersGLES: combiner words to GL_COMBINE texture environments.
#include "Runtime/GfxDevice/opengles/CombinersGLES.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TextureStage.h"

#include <GLES/gl.h>

#include <algorithm>

namespace
{
// The order of these tables is the encoding: a word's two-bit source and operand fields and its
// three-bit function field index them directly.
const GLenum kSources[4] = {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR};
const GLenum kOperands[4] = {GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA};
const GLenum kCombineFunctions[8] = {GL_REPLACE,  GL_MODULATE,    GL_ADD,      GL_ADD_SIGNED,
                                     GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA};

bool IsThreeSource(uint32_t word)
{
    return (word & 0x8000u) != 0;
}

// Bits 13-14 of the combine byte: 0 is interpolation, the only three-source kind ES 1.1 has.
bool IsLerp(uint32_t word)
{
    return IsThreeSource(word) && (word & 0x6000u) == 0;
}

GLenum Operand(uint32_t index, bool alpha)
{
    // An alpha combiner accepts alpha operands only, so the low bit is forced on: 0 (colour)
    // becomes 1 (alpha), 2 (one minus colour) becomes 3. The mask drops the higher bits of the
    // field.
    return kOperands[(alpha ? (index | 1u) : index) & 3u];
}

// names: COMBINE, SRC0, OPERAND0, SRC1, OPERAND1, SRC2, OPERAND2, SCALE of colour or alpha.
void SendWord(uint32_t word, bool alpha)
{
    // Word layout: argument 1 in bits 0-7, function in bits 8-10, argument 0 in bits 16-23, scale
    // in bits 24-31; each argument has its source in the low two bits and its operand above.
    // 0x02010100 as a colour word is texture modulated by previous, doubled. With bit 15 set, bits
    // 8-12 name the third argument instead of a function.
    GLESEntryPoints& gl = GetGLES();
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    const GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB, operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    const GLenum src2 = alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB, operand2 = alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB;
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    if (IsThreeSource(word))
        gl.TexEnvi(GL_TEXTURE_ENV, combine, GL_INTERPOLATE);
    else
        gl.TexEnvi(GL_TEXTURE_ENV, combine, kCombineFunctions[(word >> 8) & 7u]);
    gl.TexEnvi(GL_TEXTURE_ENV, src0, kSources[(word >> 16) & 3u]);
    gl.TexEnvi(GL_TEXTURE_ENV, operand0, Operand((word >> 18) & 0x3Fu, alpha));
    gl.TexEnvi(GL_TEXTURE_ENV, src1, kSources[word & 3u]);
    gl.TexEnvi(GL_TEXTURE_ENV, operand1, Operand((word >> 2) & 0x3Fu, alpha));
    if (IsThreeSource(word))
    {
        // The interpolation factor is always read as an alpha.
        gl.TexEnvi(GL_TEXTURE_ENV, src2, kSources[(word >> 8) & 3u]);
        gl.TexEnvi(GL_TEXTURE_ENV, operand2, Operand((word >> 10) & 7u, true));
    }
    gl.TexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, static_cast<float>(word >> 24));
}
} // namespace

TextureCombinersHandle* CreateTextureCombinersGLES(int count, const ShaderLang::TextureStage* stages,
                                                   const ShaderLang::PropertySheet* properties)
{
    const DeviceCapabilities& caps = GetDeviceCaps();
    // No stages is valid and yields a handle with count 0; stages may be null only then.
    if (count < 0 || count > caps.m_MaxTexUnits || (count > 0 && !stages))
        return nullptr;
    for (int i = 0; i < count; ++i)
    {
        const ShaderLang::TextureStage& stage = stages[i];
        // SendWord sends GL_INTERPOLATE for any three-source word, so other three-source colour
        // kinds have to be turned away here.
        if (IsThreeSource(stage.m_ColorCombiner) && !IsLerp(stage.m_ColorCombiner))
            return nullptr;
        const int dimension = stage.m_Texture.GetTexEnv(properties)->GetBoundDimension();
        if ((dimension == kTexDim3D && !caps.m_Has3DTexture) ||
            (dimension == kTexDimCube && caps.m_MaxCubeMapSize <= 0))
            return nullptr;
    }
    // The caller receives the handle from new; the stages go in as a pointer and are read later by
    // SetTextureCombinersGLES.
    return new TextureCombinersHandle{count, stages};
}

void ApplyCombinerWords(uint32_t& unitColorCache, uint32_t& unitAlphaCache, uint32_t colorWord, uint32_t alphaWord)
{
    // The two halves are compared separately, so a stage that differs only in alpha sends only its
    // alpha word.
    if (colorWord != unitColorCache)
    {
        SendWord(colorWord, false);
        unitColorCache = colorWord;
        // The dot products write alpha too: GL ignores the alpha combiner then.
        const uint32_t function = (colorWord >> 8) & 7u;
        if (!IsThreeSource(colorWord) && (function == 6 || function == 7))
        {
            unitAlphaCache = alphaWord;
            return;
        }
    }
    if (alphaWord != unitAlphaCache)
    {
        SendWord(alphaWord, true);
        unitAlphaCache = alphaWord;
    }
}

void SetTextureCombinersGLES(GfxDeviceGLES& device, TextureCombinersHandle* combiners,
                             const ShaderLang::PropertySheet* properties)
{
    GLESStateCache& cache = device.GetStateCache();
    // Only pointers are compared; changed values behind the same sheet would go unseen, which is
    // why SetMaterialProperties clears the remembered pair.
    if (RenderLoopCombinerReuse && combiners == cache.m_LastCombiners && properties == cache.m_LastCombinerProperties)
        return;
    cache.m_LastCombiners = combiners;
    cache.m_LastCombinerProperties = properties;
    const int units = TextureUnitsGLES();
    const int count = combiners ? combiners->m_Count : 0;
    for (int unit = 0; unit < units; ++unit)
    {
        if (unit >= count)
        {
            device.DisableTextureUnit(unit);
            break;
        }
        const ShaderLang::TextureStage& stage = combiners->m_Stages[unit];
        ShaderLang::TexEnvUnitData data;
        stage.m_Texture.GetTexEnv(properties)->ResolveForUnit(unit, properties, data);
        ShaderLang::ApplyTexEnvToDevice(data, stage.m_Texture.m_TextureName);
        // The environment calls below act on the active unit, so this must precede the constant
        // colour and the combiner words.
        device.ActivateTextureUnit(unit);
        if (stage.m_HasConstantColor)
        {
            float color[4];
            stage.m_ConstantColor.Resolve(properties, color);
            // The constant colour has no cache and is sent whenever the stage is applied.
            GetGLES().TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        }
        TextureUnitStateGLES& state = device.GetTextureUnit(unit);
        ApplyCombinerWords(state.m_ColorCombiner, state.m_AlphaCombiner, stage.m_ColorCombiner, stage.m_AlphaCombiner);
    }
    device.ActivateTextureUnit(0);
}
