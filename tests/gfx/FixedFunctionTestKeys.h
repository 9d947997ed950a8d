// FixedFunctionTestKeys: combiner-word builders and the table of fixed-function keys whose
// generated texts are kept as golden files (shared by the generator and program tests).
//
// Threads: main thread.
#pragma once

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/Shaders/TextureStage.h"

#include <cstdint>
#include <vector>

// Source kinds and modifiers of a combiner word.
enum
{
    kSrcPrevious = 0,
    kSrcTexture = 1,
    kSrcConstant = 2,
    kSrcPrimary = 3,
    kModSource = 0,
    kModAlpha = 1,
    kModOneMinus = 2,
    kModOneMinusAlpha = 3
};

// A two-source word: operation byte op applied to (a, b), times scale.
using ShaderLang::CombinerWord;
// A three-source word: code 0 lerp, 1 multiply-add, 2 unsupported, 3 multiply-subtract.
uint32_t ThreeSourceWord(int scale, int aKind, int aMod, int code, int cKind, int cMod, int bKind, int bMod);
// texture x primary colour, scale 1 (0x01010103).
const uint32_t kModulateTexturePrimary = 0x01010103u;

struct NamedFixedFunctionKey
{
    const char* m_Name;
    FixedFunctionStateGLES20 m_Key;
};
const std::vector<NamedFixedFunctionKey>& GoldenFixedFunctionKeys();
// Enables unit with one 2D texture (or cube) and the given words and generation mode.
void EnableUnit(FixedFunctionStateGLES20& key, int unit, uint32_t colorWord, uint32_t alphaWord, int texGen = 0,
                bool cube = false);
