// The shader parse tree: defaults, adders, channel-binding validation and ownership.
#include "External/shaderlang/ShaderParseTree.h"

#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Utilities/StringUtility.h"

namespace
{
// Source channels as GetShaderChannelFromName numbers them.
enum
{
    // Builds up the parse tree piece by piece and frees it from the top down. The Add methods
    // append to vectors, so properties and parameters keep their order of arrival, and parameters
    // also depend on which constant buffer was opened last. Channel bindings pass through an
    // optional check before they reach the table and its masks. Deleting a ParserShader deletes
    // its subshaders, which delete their passes, and a ParserPass deletes its program lists, so a
    // node must have a single owner.
    kSourceVertex = 0,
    kSourceNormal = 1,
    kSourceColor = 2,
    kSourceTexCoord = 3,
    kSourceTexCoord1 = 4,
    kSourceTangent = 5
};

bool IsValidBinding(int source, int target)
{
    // Targets 13 to 28 take any source, even one the switch below does not know.
    if (target >= 13 && target <= 28)
        return true;
    switch (source)
    {
    case kSourceVertex:
        return target == 1;
    // Source and target numbers do not run in step: normal is source 1 but target 3, and color is
    // 2 on both sides.
    case kSourceNormal:
        return target == 3;
    case kSourceColor:
        return target == 2;
    case kSourceTexCoord:
    case kSourceTexCoord1:
    case kSourceTangent:
        return target >= 4 && target <= 12;
    default:
        return false;
    }
}

void InitVector(ShaderLang::VectorProperty& vector, float x, float y, float z, float w)
{
    vector.SetValue(x, y, z, w);
}
} // namespace

namespace ShaderLang
{
void ParserBindings::Bind(int sourceChannel, int target)
{
    // Targets run from 0 to 28; others are dropped without a message, before they can index the
    // array or shift the mask.
    if (target < 0 || target >= 29)
        return;
    // Binding a target again replaces its source. For example, Bind(3, 5) stores 3 in source[5],
    // sets bit 5 of targetMask and bit 3 of sourceMask.
    source[target] = sourceChannel;
    targetMask |= 1u << target;
    if (sourceChannel >= 0 && sourceChannel < 32)
        sourceMask |= 1u << sourceChannel;
}

// Without validation only the range check in Bind applies. A rejected pair leaves the bindings
// untouched, and a null errors drops the message.
void ParseChannelBinding(ParserBindings& bindings, int source, int target, bool validate, ShaderErrors* errors)
{
    if (validate && !IsValidBinding(source, target))
    {
        if (errors != nullptr)
            errors->Add(FormatString("Invalid channel binding (%d to %d)", source, target), 0, false);
        return;
    }
    bindings.Bind(source, target);
}

ParserState::ParserState()
{
    // The five colors start as black with a fourth component of 1.
    InitVector(color, 0, 0, 0, 1);
    InitVector(diffuse, 0, 0, 0, 1);
    InitVector(ambient, 0, 0, 0, 1);
    InitVector(specular, 0, 0, 0, 1);
    InitVector(emission, 0, 0, 0, 1);
    // The fog fields start as references to named properties, stored as the name's index.
    fogStart.ref = ShaderPropertyName("orvik_FogStart").index;
    fogEnd.ref = ShaderPropertyName("orvik_FogEnd").index;
    fogDensity.ref = ShaderPropertyName("orvik_FogDensity").index;
    fogColor.ref = ShaderPropertyName("orvik_FogColor").index;
}

ParserSubProgram::ParserSubProgram()
{
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

void ParserSubProgram::AddVectorParam(int index, int componentCount, const char* name)
{
    // Once a constant buffer exists, parameters go to the newest one, so AddConstBuffer has to
    // come before the parameters that belong to it and after those that belong to none.
    std::vector<ParserParam>& list = constBuffers.empty() ? vectorParams : constBuffers.back().vectorParams;
    list.push_back(ParserParam{name, index, componentCount});
}

void ParserSubProgram::AddMatrixParam(int index, const char* name, int rowCount)
{
    std::vector<ParserParam>& list = constBuffers.empty() ? matrixParams : constBuffers.back().matrixParams;
    list.push_back(ParserParam{name, index, rowCount});
}

void ParserSubProgram::AddTextureParam(int index, const char* name, int dimension)
{
    // Texture parameters stay on the subprogram even when a constant buffer is open.
    textureParams.push_back(ParserParam{name, index, dimension});
}

void ParserSubProgram::AddConstBuffer(const char* name, int size)
{
    constBuffers.push_back(ParserConstBuffer{name, {}, {}, size});
}

void ParserSubProgram::AddConstBufferBind(const char* name, int index)
{
    constBufferBinds.push_back(ParserConstBufferBind{name, index});
}

void ParserSubProgram::SetKeywords(const std::vector<std::string>& names)
{
    keywordMask = 0;
    for (const std::string& name : names)
    {
        // The lookup registers unknown names. POINT has index 3 and SHADOWS_OFF index 5, so these
        // two give the mask 0x28; names past the full table all share bit 31.
        const int keyword = GetShaderKeyword(name);
        if (keyword >= 0 && keyword < 32)
            keywordMask |= 1u << keyword;
    }
}

// Frees the subprograms and then the list itself; null is accepted, so empty slots need no check
// by the caller.
void FreeProgramList(ParserProgramList* list)
{
    if (list == nullptr)
        return;
    for (ParserSubProgram* program : *list)
        delete program;
    delete list;
}

ParserPass::~ParserPass()
{
    for (ParserProgramList*& list : programs)
    {
        FreeProgramList(list);
        list = nullptr;
    }
}

ParserSubShader::~ParserSubShader()
{
    // Passes are deleted through the base type, so ParserBasePass needs a virtual destructor for
    // the derived parts to be released.
    for (ParserBasePass* pass : passes)
        delete pass;
}

ParserShader::~ParserShader()
{
    for (ParserSubShader* subShader : subShaders)
        delete subShader;
}

// The array parameter is only a pointer, so the caller must supply four readable floats.
void ParserShader::AddColorProperty(const char* name, const char* description, const float value[4])
{
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kParserPropColor;
    for (int i = 0; i < 4; ++i)
        property.value[i] = value[i];
    properties.push_back(property);
}

void ParserShader::AddVectorProperty(const char* name, const char* description, const float value[4])
{
    AddColorProperty(name, description, value);
    // The call above has just appended the entry, so back() is that property and only its kind has
    // to change.
    properties.back().kind = kParserPropVector;
}

void ParserShader::AddFloatProperty(const char* name, const char* description, float value)
{
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kParserPropFloat;
    // Only the first slot is written; the others keep the defaults of ParserProperty.
    property.value[0] = value;
    properties.push_back(property);
}

void ParserShader::AddRangeProperty(const char* name, const char* description, float value, float minimum,
                                    float maximum)
{
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kParserPropRange;
    // The slots hold the default, the minimum and the maximum in that order, stored as given: 0.5
    // in a range of 0 to 1 becomes 0.5, 0, 1.
    property.value[0] = value;
    property.value[1] = minimum;
    property.value[2] = maximum;
    properties.push_back(property);
}

void ParserShader::AddTextureProperty(const char* name, const char* description, const ParserTextureInfo& texture)
{
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kParserPropTexture;
    property.texture = texture;
    properties.push_back(property);
}
} // namespace ShaderLang
