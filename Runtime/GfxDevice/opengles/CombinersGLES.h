// CombinersGLES: fixed-function pass stages as GL_COMBINE texture environments on ES 1.1. Each
// unit caches the colour and alpha words last sent, so a stage whose words did not change sends
// nothing; a whole pass is skipped while the vertex-lit loop reuses it (RenderLoopCombinerReuse).
//
// Threads: main thread (the context's).
#pragma once

#include <cstdint>

class GfxDeviceGLES;
struct TextureCombinersHandle;
namespace ShaderLang
{
class PropertySheet;
struct TextureStage;
} // namespace ShaderLang

// Null when ES 1.1 cannot express the stages: more stages than texture units, a three-source
// colour operation other than interpolation, or a cube or 3D texture.
TextureCombinersHandle* CreateTextureCombinersGLES(int count, const ShaderLang::TextureStage* stages,
                                                   const ShaderLang::PropertySheet* properties);
void SetTextureCombinersGLES(GfxDeviceGLES& device, TextureCombinersHandle* combiners,
                             const ShaderLang::PropertySheet* properties);
// Sends the texture environment of the active unit for the words that differ from its cache.
void ApplyCombinerWords(uint32_t& unitColorCache, uint32_t& unitAlphaCache, uint32_t colorWord, uint32_t alphaWord);
