// The shader parse tree: plain records that mirror the shader text, built by the parser and turned
// into the runtime shader by the builder, which then frees it. ShaderLang::ParserState is one
// render-state scope: the parser copies it on entering every block, so a state command of an outer
// block reaches every pass inside it, and each pass keeps a full copy.
//
// Encodings (as the scanner delivers them): compare function 0 off, 1 never ... 4 less-or-equal,
// 8 always; cull 0 off, 1 front, 2 back; blend factors 0 zero ... 14 one minus constant alpha;
// colour mask R 8, G 4, B 2, A 1; fog mode -1 global, 0 off, 1 linear, 2 exp, 3 exp2; colour
// material 0 none, 1 emission, 2 ambient and diffuse; texture dimension 2, 3, 4 cube, 5 any;
// property kind 0 colour, 1 vector, 2 float, 3 range, 4 texture; pass kind 0 normal, 1 use-pass,
// 2 grab pass. Combiner words: ShaderLang::CombinerWord's layout.
//
// Threads: main thread (the parser's).
#pragma once

#include "Runtime/Shaders/PropertyValues.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ShaderLang
{
class ShaderErrors;

enum ParserPropertyKind
{
    kParserPropColor = 0,
    kParserPropVector = 1,
    kParserPropFloat = 2,
    kParserPropRange = 3,
    kParserPropTexture = 4
};

enum ParserPassKind
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2
};

typedef std::map<int, int> ParserTags; // tag ID -> tag ID

// Which source channel feeds each bind target (the parse-time form of ChannelAssigns).
struct ParserBindings
{
    int32_t source[29];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    ParserBindings()
    {
        for (int32_t& s : source)
            s = -1;
    }
    void Bind(int sourceChannel, int target);
};
// Adds (source, target); with validate an invalid pair is reported ("Invalid channel binding
// (%d to %d)", line 0) and left out.
void ParseChannelBinding(ParserBindings& bindings, int source, int target, bool validate, ShaderErrors* errors);

struct ParserTextureInfo
{
    std::string matrixName;
    std::string defaultTexture;
    int32_t dimension = 5;
    int32_t texGen = 0;
};

struct ParserProperty
{
    std::string name;
    std::string description;
    int32_t kind = kParserPropColor;
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ParserTextureInfo texture;
};

struct ParserState
{
    ParserState(); // the default scope (registers the four fog property names)

    std::string name;
    int32_t depthTest = 4;
    int32_t alphaTest = 0;
    FloatProperty alphaRef;
    FloatProperty shininess;
    int32_t cull = 2;
    bool depthWrite = true;
    bool lighting = false;
    bool alphaToMask = false;
    int32_t blendSrc = 1, blendDst = 0, blendSrcAlpha = 1, blendDstAlpha = 0;
    int32_t colorMask = 15;
    VectorProperty color;
    VectorProperty diffuse;
    VectorProperty ambient;
    VectorProperty specular;
    VectorProperty emission;
    int32_t separateSpecular = 0;
    FloatProperty fogStart;
    FloatProperty fogEnd;
    FloatProperty fogDensity;
    VectorProperty fogColor;
    int32_t fogMode = -1;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    int32_t colorMaterial = 0;
    ParserBindings bindings;
    ParserTags tags;
    int32_t lod = 0;
};

struct ParserTextureStage
{
    int32_t texture = -1;
    int32_t matrix = -1;
    uint32_t colorCombiner = 0x01010000u; // texture, replace, scale 1
    uint32_t alphaCombiner = 0x01050004u; // texture alpha, replace, scale 1
    VectorProperty constantColor;
    bool hasConstantColor = false;

    ParserTextureStage() { constantColor.SetValue(0, 0, 0, 0); }
};

struct ParserParam
{
    std::string name;
    int32_t index;
    int32_t count; // components, rows or texture dimension
};

struct ParserConstBuffer
{
    std::string name;
    std::vector<ParserParam> matrixParams;
    std::vector<ParserParam> vectorParams;
    int32_t size;
};

struct ParserConstBufferBind
{
    std::string name;
    int32_t index;
};

struct ParserSubProgram
{
    ParserSubProgram();

    // Into the last constant buffer when one was declared, else the own lists.
    void AddVectorParam(int index, int componentCount, const char* name);
    void AddMatrixParam(int index, const char* name, int rowCount);
    void AddTextureParam(int index, const char* name, int dimension);
    void AddConstBuffer(const char* name, int size);
    void AddConstBufferBind(const char* name, int index);
    // The mask from scratch: bit GetShaderKeyword(name) for each name below 32.
    void SetKeywords(const std::vector<std::string>& names);

    std::string source;
    ParserBindings bindings;
    uint32_t keywordMask = 0;
    std::vector<ParserParam> vectorParams;
    std::vector<ParserParam> matrixParams;
    std::vector<ParserParam> textureParams;
    std::vector<ParserConstBuffer> constBuffers;
    std::vector<ParserConstBufferBind> constBufferBinds;
};

typedef std::vector<ParserSubProgram*> ParserProgramList;

class ParserBasePass
{
public:
    explicit ParserBasePass(int kind) : kind(kind) {}
    virtual ~ParserBasePass() {}
    int32_t kind;
};

class ParserUsePass : public ParserBasePass
{
public:
    explicit ParserUsePass(const std::string& name) : ParserBasePass(kParserPassUse), name(name) {}
    std::string name; // shader name "/" pass name
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
    std::string name; // upper case
    ParserTags tags;
};

class ParserPass : public ParserBasePass
{
public:
    ParserPass() : ParserBasePass(kParserPassNormal) {}
    ~ParserPass() override;
    ParserPass(const ParserPass&) = delete;
    ParserPass& operator=(const ParserPass&) = delete;

    ParserState state;
    std::vector<ParserTextureStage> stages;
    // Slot 1 vertex programs, slot 2 fragment programs; slot 0 is never filled by the language.
    ParserProgramList* programs[3] = {nullptr, nullptr, nullptr};
};

typedef std::vector<ParserBasePass*> ParserPassList;

struct ParserSubShader
{
    ParserSubShader() {}
    ~ParserSubShader();
    ParserSubShader(const ParserSubShader&) = delete;
    ParserSubShader& operator=(const ParserSubShader&) = delete;

    ParserPassList passes; // owned
    ParserTags tags;
    int32_t lod = 0;
};

class ParserShader
{
public:
    ParserShader() {}
    ~ParserShader();
    ParserShader(const ParserShader&) = delete;
    ParserShader& operator=(const ParserShader&) = delete;

    void AddColorProperty(const char* name, const char* description, const float value[4]);
    void AddVectorProperty(const char* name, const char* description, const float value[4]);
    void AddFloatProperty(const char* name, const char* description, float value);
    void AddRangeProperty(const char* name, const char* description, float value, float minimum, float maximum);
    void AddTextureProperty(const char* name, const char* description, const ParserTextureInfo& texture);

    std::vector<ParserProperty> properties;
    std::vector<ParserSubShader*> subShaders; // owned
    std::string name;
    std::string fallback;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};

void FreeProgramList(ParserProgramList* list);
} // namespace ShaderLang
