// Text forms of tokens, parse trees and error lists.
#include "External/shaderlang/ShaderDump.h"

#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "External/shaderlang/ShaderLexer.h"
#include "External/shaderlang/ShaderParseTree.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
using namespace ShaderLang;

// Writes tokens, parse trees and error lists as plain text. DumpShaderTokens drives the lexer from
// start to end and prints each token with its line, while DumpParseTree walks a finished tree and
// leaves layout to TreeWriter, which gathers indented lines in one string. Property and tag IDs
// are turned back into names on the way, so the text does not depend on the order in which IDs
// were handed out. This table is indexed by a property's kind and has to follow that enumeration.
const char* const kPropertyKinds[] = {"Color", "Vector", "Float", "Range", "Texture"};

std::string Float(float value)
{
    // Nine significant digits are enough to tell any two floats apart: 0.1f prints as 0.100000001
    // and 0.5f as 0.5.
    return FormatString("%.9g", value);
}

std::string Quoted(const std::string& text)
{
    // Nothing is escaped: quotes and line breaks inside the text are written as they are, so a
    // quoted program source can span several lines.
    return "\"" + text + "\"";
}

std::string PropertyName(int32_t id)
{
    // The ID -1 means no property. Brackets set a name apart from a literal value.
    return id == -1 ? std::string("none") : "[" + std::string(ShaderPropertyName(id).GetName()) + "]";
}

std::string FloatValue(const FloatProperty& value)
{
    // A reference takes precedence; val is printed only when there is none.
    return value.ref != -1 ? PropertyName(value.ref) : Float(value.val);
}

std::string VectorValue(const VectorProperty& value)
{
    // The vector may refer to one property as a whole, or each component may have its own
    // reference, so mixed output such as (1, [_Name], 0, 1) is possible.
    if (value.ref != -1)
        return PropertyName(value.ref);
    return "(" + FloatValue(value.x) + ", " + FloatValue(value.y) + ", " + FloatValue(value.z) + ", " +
           FloatValue(value.w) + ")";
}

// Builds the dump line by line. The methods take the depth of the line they write and indent what
// belongs to it one level further, so nesting is passed down by argument and not stored.
class TreeWriter
{
public:
    void Line(int depth, const std::string& text)
    {
        // Two spaces per level, so depth 2 indents by four. The depth must not be negative, as the
        // cast would turn it into a huge count.
        m_Text.append(static_cast<size_t>(depth) * 2, ' ');
        m_Text += text;
        m_Text += '\n';
    }
    const std::string& Text() const { return m_Text; }

    // By name: tag IDs follow the order of first use in the process.
    void Tags(int depth, const ParserTags& tags)
    {
        std::vector<std::pair<std::string, std::string>> named;
        for (const ParserTags::value_type& tag : tags)
            named.push_back(std::make_pair(GetShaderTagName(tag.first), GetShaderTagName(tag.second)));
        // Sorted after conversion, because the map's own order is that of the IDs and could differ
        // between runs.
        std::sort(named.begin(), named.end());
        for (const std::pair<std::string, std::string>& tag : named)
            Line(depth, "tag " + Quoted(tag.first) + " = " + Quoted(tag.second));
    }

    void Bindings(int depth, const ParserBindings& bindings)
    {
        // Written in ascending target order. Targets without a mask bit are skipped, since their
        // source entry is not in use.
        for (int target = 0; target < 29; ++target)
            if ((bindings.targetMask & (1u << target)) != 0)
                Line(depth, FormatString("bind %d -> %d", bindings.source[target], target));
    }

    void Params(int depth, const char* kind, const std::vector<ParserParam>& params)
    {
        // Keeps the parsed order. The first number is the parameter's index and the last its
        // count.
        for (const ParserParam& param : params)
            Line(depth, FormatString("%s %d [%s] %d", kind, param.index, param.name.c_str(), param.count));
    }

    // Prints the fields whether or not the shader set them, so dumps of two passes line up and a
    // changed default shows as a difference.
    void State(int depth, const ParserState& state)
    {
        Line(depth, "name " + Quoted(state.name));
        Line(depth, FormatString("ztest %d zwrite %d cull %d", state.depthTest, state.depthWrite ? 1 : 0, state.cull));
        Line(depth, FormatString("alphatest %d ", state.alphaTest) + FloatValue(state.alphaRef) +
                        FormatString(" alphatomask %d", state.alphaToMask ? 1 : 0));
        Line(depth, FormatString("blend %d %d, %d %d", state.blendSrc, state.blendDst, state.blendSrcAlpha,
                                 state.blendDstAlpha));
        Line(depth, FormatString("colormask %d lighting %d separatespecular %d colormaterial %d", state.colorMask,
                                 state.lighting ? 1 : 0, state.separateSpecular, state.colorMaterial));
        // Colours and material values go through VectorValue and FloatValue, so a property
        // reference appears by name and not as a number.
        Line(depth, "color " + VectorValue(state.color));
        Line(depth, "material ambient " + VectorValue(state.ambient) + " diffuse " + VectorValue(state.diffuse) +
                        " specular " + VectorValue(state.specular) + " emission " + VectorValue(state.emission) +
                        " shininess " + FloatValue(state.shininess));
        Line(depth, FormatString("fog mode %d color ", state.fogMode) + VectorValue(state.fogColor) + " density " +
                        FloatValue(state.fogDensity) + " range " + FloatValue(state.fogStart) + ", " +
                        FloatValue(state.fogEnd));
        Line(depth, "offset " + Float(state.offsetFactor) + ", " + Float(state.offsetUnits));
        Line(depth, FormatString("lod %d", state.lod));
        Tags(depth, state.tags);
        Bindings(depth, state.bindings);
    }

    void SubProgram(int depth, const ParserSubProgram& program)
    {
        Line(depth, "SubProgram");
        Line(depth + 1, "source " + Quoted(program.source));
        // Printed as a mask in hexadecimal; which keyword owns a bit is not spelled out.
        Line(depth + 1, FormatString("keywords 0x%08X", program.keywordMask));
        Bindings(depth + 1, program.bindings);
        Params(depth + 1, "vector", program.vectorParams);
        Params(depth + 1, "matrix", program.matrixParams);
        Params(depth + 1, "texture", program.textureParams);
        for (const ParserConstBuffer& buffer : program.constBuffers)
        {
            Line(depth + 1, FormatString("constbuffer \"%s\" %d", buffer.name.c_str(), buffer.size));
            // One level deeper than the parameters above, to show that these belong to the buffer
            // and not to the program directly.
            Params(depth + 2, "vector", buffer.vectorParams);
            Params(depth + 2, "matrix", buffer.matrixParams);
        }
        for (const ParserConstBufferBind& bind : program.constBufferBinds)
            Line(depth + 1, FormatString("bindcb \"%s\" %d", bind.name.c_str(), bind.index));
    }

    // The kind decides which derived type base really is, so it has to be tested before the casts.
    // Anything that is neither a use pass nor a grab pass is taken to be a ParserPass.
    void Pass(int depth, const ParserBasePass& base)
    {
        if (base.kind == kParserPassUse)
        {
            // A use pass holds only the name of the pass it borrows, so there is no state to
            // print.
            Line(depth, "UsePass " + Quoted(static_cast<const ParserUsePass&>(base).name));
            return;
        }
        if (base.kind == kParserPassGrab)
        {
            const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(base);
            Line(depth, "GrabPass " + Quoted(grab.name));
            Tags(depth + 1, grab.tags);
            return;
        }
        const ParserPass& pass = static_cast<const ParserPass&>(base);
        Line(depth, "Pass");
        State(depth + 1, pass.state);
        for (const ParserTextureStage& stage : pass.stages)
        {
            Line(depth + 1, "SetTexture " + PropertyName(stage.texture) +
                                FormatString(" combine 0x%08X, 0x%08X", stage.colorCombiner, stage.alphaCombiner));
            // Matrix and constant colour are optional and get a line of their own only when
            // present, indented below their stage.
            if (stage.matrix != -1)
                Line(depth + 2, "matrix " + PropertyName(stage.matrix));
            if (stage.hasConstantColor)
                Line(depth + 2, "constantColor " + VectorValue(stage.constantColor));
        }
        // Indexed by program slot: slot 1 prints as vp and slot 2 as fp.
        static const char* const kSlots[] = {"", "vp", "fp"};
        for (int slot = 0; slot < 3; ++slot)
        {
            // A slot without a program block is a null pointer and must be skipped before the loop
            // below dereferences it.
            if (pass.programs[slot] == nullptr)
                continue;
            Line(depth + 1, FormatString("Program \"%s\"", kSlots[slot]));
            for (const ParserSubProgram* program : *pass.programs[slot])
                SubProgram(depth + 2, *program);
        }
    }

private:
    std::string m_Text;
};
} // namespace

namespace ShaderLang
{
// The lexer is used through static calls and keeps its state between them, so Begin and End must
// enclose the loop and two dumps cannot be interleaved. Lexical errors go to errors while tokens
// are still being printed.
std::string DumpShaderTokens(const char* text, size_t length, ShaderErrors& errors)
{
    std::string out;
    ShaderLexer::SetErrors(&errors);
    ShaderLexer::Begin(text, length);
    // Token 0 marks the end of the text and is not printed.
    for (int token = ShaderLexer::Next(); token != 0; token = ShaderLexer::Next())
    {
        out += FormatString("%d %s", ShaderLexer::GetLine(), ShaderParser::TokenName(token));
        // Only integer, float and string tokens carry a value; for the others the name says it
        // all.
        switch (ShaderParser::GetTokenValueKind(token))
        {
        case ShaderParser::kTokenInt:
            out += FormatString(" %d", ShaderParser::GetTokenInt());
            break;
        case ShaderParser::kTokenFloat:
            out += " " + Float(ShaderParser::GetTokenFloat());
            break;
        case ShaderParser::kTokenString:
            out += " " + Quoted(ShaderParser::GetTokenString());
            // Freed only after the text has been copied into the output. Without the parser to
            // take the string over, this loop has to release it.
            ShaderParser::FreeTokenValue(token);
            break;
        default:
            break;
        }
        out += '\n';
    }
    ShaderLexer::End();
    // Detaches the caller's list, so the lexer does not keep a pointer to an object that may be
    // gone after the return.
    ShaderLexer::SetErrors(nullptr);
    return out;
}

// Follows the tree from the shader down: properties, then subshaders with their tags and passes,
// then fallback and dependencies. Lists other than tags keep their parsed order.
std::string DumpParseTree(const ParserShader& shader)
{
    TreeWriter writer;
    writer.Line(0, "Shader " + Quoted(shader.name));
    for (const ParserProperty& property : shader.properties)
    {
        std::string line = "Property " + property.name + " (" + Quoted(property.description) + ", " +
                           kPropertyKinds[property.kind] + ") ";
        // A texture property has a dimension, default name, texgen and matrix instead of numbers.
        // For the other kinds all four values are printed, even when the kind uses fewer.
        if (property.kind == kParserPropTexture)
            line += FormatString("dimension %d default \"%s\" texgen %d matrix \"%s\"", property.texture.dimension,
                                 property.texture.defaultTexture.c_str(), property.texture.texGen,
                                 property.texture.matrixName.c_str());
        else
            line += "(" + Float(property.value[0]) + ", " + Float(property.value[1]) + ", " +
                    Float(property.value[2]) + ", " + Float(property.value[3]) + ")";
        writer.Line(1, line);
    }
    for (const ParserSubShader* subShader : shader.subShaders)
    {
        writer.Line(1, FormatString("SubShader lod %d", subShader->lod));
        writer.Tags(2, subShader->tags);
        for (const ParserBasePass* pass : subShader->passes)
            writer.Pass(2, *pass);
    }
    // A named fallback and an explicit Off are separate fields. A shader that states neither gets
    // no line, which keeps that case distinct from Off.
    if (!shader.fallback.empty())
        writer.Line(1, "Fallback " + Quoted(shader.fallback));
    if (shader.fallbackOff)
        writer.Line(1, "Fallback Off");
    for (const std::pair<std::string, std::string>& dependency : shader.dependencies)
        writer.Line(1, "Dependency " + Quoted(dependency.first) + " = " + Quoted(dependency.second));
    return writer.Text();
}

std::string DumpShaderErrors(const ShaderErrors& errors, const std::string& file)
{
    std::string out;
    for (const ShaderErrors::Entry& entry : errors.GetEntries())
    {
        out += file;
        // Entries without a position have no positive line number and leave it out: "a.shader:12:
        // error: text" against "a.shader: warning: text".
        if (entry.line > 0)
            out += FormatString(":%d", entry.line);
        out += entry.warning ? ": warning: " : ": error: ";
        out += entry.message;
        out += '\n';
    }
    return out;
}
} // namespace ShaderLang
