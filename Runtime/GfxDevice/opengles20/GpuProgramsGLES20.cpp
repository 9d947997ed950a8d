// GpuProgramsGLES20: GLSL compile, link, uniform discovery, fog variants and applying.
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/GfxDevice/opengles20/ShaderPropertiesGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Put in front of the text of both stages, so shader code can write IN_HIGHP, IN_MEDIUMP and
// IN_LOWP for the ES precision qualifiers.
const char* const kPrecisionHeader = "#define IN_HIGHP highp\n#define IN_MEDIUMP mediump\n#define IN_LOWP lowp\n";
// The program name last given to glUseProgram, or -1 when it isn't known. It is signed so that -1
// matches no GL name. UseProgramGLES20 skips the GL call on a match, so a program bound behind its
// back would leave this stale.
int s_CurrentGLProgram = -1;

// Attribute rows: GL location (-1 none), attribute, shader channel, bind target.
struct AttributeRow
{
    int m_Location;
    const char* m_Attribute;
    const char* m_Channel;
    int m_Target;
};
// In the rows that have a location and a texture coordinate, the location is the target minus 2:
// _glesMultiTexCoord0 has target 5 and location 3. CompileVertexShader uses the same sum to place
// tangents, so the two must change together. The null channel is never looked up, because its row
// has location -1 and is skipped first.
const AttributeRow kAttributes[12] = {
    {0, "_glesVertex", "Vertex", 1},
    {1, "_glesColor", "Color", 2},
    {2, "_glesNormal", "Normal", 3},
    {-1, "_gles_unused__", nullptr, 4},
    {3, "_glesMultiTexCoord0", "TexCoord", 5},
    {4, "_glesMultiTexCoord1", "TexCoord1", 6},
    {5, "_glesMultiTexCoord2", "TexCoord2", 7},
    {6, "_glesMultiTexCoord3", "TexCoord3", 8},
    {7, "_glesMultiTexCoord4", "TexCoord4", 9},
    {8, "_glesMultiTexCoord5", "TexCoord5", 10},
    {9, "_glesMultiTexCoord6", "TexCoord6", 11},
    {10, "_glesMultiTexCoord7", "TexCoord7", 12},
};

// Builds the table that ties the uniform names used in GLSL to the names of the built-in shader
// values. The first member of a row is its own position, taken from the size before the push, so
// rows may be added anywhere without renumbering by hand.
std::vector<BuiltinUniformAlias> BuildAliases()
{
    std::vector<BuiltinUniformAlias> rows;
    auto addMatrix = [&rows](const char* alias, const char* builtin, int kind)
    {
        rows.push_back(BuiltinUniformAlias{static_cast<int>(rows.size()), alias, builtin,
                                           FindBuiltinGLSLMatrix(builtin), kind, -1});
    };
    auto addVector = [&rows](const char* alias, const char* builtin, int kind)
    {
        int index = -1;
        FindBuiltinVectorParam(builtin, index);
        rows.push_back(BuiltinUniformAlias{static_cast<int>(rows.size()), alias, builtin, index, kind, -1});
    };
    addMatrix("gl_ProjectionMatrix", "glstate_matrix_projection", kBuiltinUniformMat4);
    addMatrix("_glesNormalMatrix", "_glesNormalMatrix", kBuiltinUniformMat3);
    addMatrix("gl_ModelViewProjectionMatrix", "glstate_matrix_mvp", kBuiltinUniformMat4);
    addMatrix("gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0", kBuiltinUniformMat4);
    addMatrix("gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0", kBuiltinUniformMat4);
    addMatrix("gl_ModelViewMatrix", "glstate_matrix_modelview0", kBuiltinUniformMat4);
    static const char* const kTextureMatrixAliases[kMaxSupportedTextureUnits] = {"gl_TextureMatrix0", "gl_TextureMatrix1", "gl_TextureMatrix2",
                                                         "gl_TextureMatrix3", "gl_TextureMatrix4", "gl_TextureMatrix5",
                                                         "gl_TextureMatrix6", "gl_TextureMatrix7"};
    // This relies on the texture matrix indices being consecutive from kGLSLMatrixTexture0. The
    // alias list has eight names, so raising kMaxSupportedTextureUnits without extending it would
    // leave null names that the strcmp in FindBuiltinUniformAlias reads.
    for (int i = 0; i < kMaxSupportedTextureUnits; ++i)
        addMatrix(kTextureMatrixAliases[i], GetBuiltinGLSLMatrixName(kGLSLMatrixTexture0 + i), kBuiltinUniformMat4);
    addVector("_glesAlphaTestReference", "_glesAlphaTestReference", kBuiltinUniformFloat);
    static const char* const kLightFields[4][kMaxShaderLights] = {
        {"_glesLightSource[0].diffuse", "_glesLightSource[1].diffuse", "_glesLightSource[2].diffuse",
         "_glesLightSource[3].diffuse"},
        {"_glesLightSource[0].position", "_glesLightSource[1].position", "_glesLightSource[2].position",
         "_glesLightSource[3].position"},
        {"_glesLightSource[0].spotDirection", "_glesLightSource[1].spotDirection", "_glesLightSource[2].spotDirection",
         "_glesLightSource[3].spotDirection"},
        {"_glesLightSource[0].atten", "_glesLightSource[1].atten", "_glesLightSource[2].atten",
         "_glesLightSource[3].atten"}};
    // The built-in vectors must start with four blocks of kMaxShaderLights entries, in the order
    // of kLightFields: diffuse, position, spot direction, attenuation. With four lights, the spot
    // direction (field 2) of light 1 is index 2 * 4 + 1 = 9.
    for (int field = 0; field < 4; ++field)
        for (int light = 0; light < kMaxShaderLights; ++light)
            addVector(kLightFields[field][light], GetBuiltinVectorParamName(field * kMaxShaderLights + light), kBuiltinUniformVec4);
    addVector("_glesLightModel.ambient", "glstate_lightmodel_ambient", kBuiltinUniformVec4);
    // The loop covers an inclusive enum range, so a value inserted between the two ends gets a
    // vec4 row here without further change. The fog loop below works the same way with floats.
    for (int i = kShaderVecFFMatEmission; i <= kShaderVecFFMatSpecular; ++i)
        addVector(GetBuiltinVectorParamName(i), GetBuiltinVectorParamName(i), kBuiltinUniformVec4);
    addVector("_glesFrontMaterial.shininess", "_glesFrontMaterial.shininess", kBuiltinUniformFloat);
    addVector("_glesFog.color", "_glesFog.color", kBuiltinUniformVec4);
    for (int i = kShaderVecFFFogDensity; i <= kShaderVecFFFogScale; ++i)
        addVector(GetBuiltinVectorParamName(i), GetBuiltinVectorParamName(i), kBuiltinUniformFloat);
    addVector("_glesFFColor", "_glesFFColor", kBuiltinUniformVec4);
    for (int i = 0; i < kMaxSupportedTextureUnits; ++i)
        addVector(GetBuiltinVectorParamName(kShaderVecFFTextureEnvColor0 + i),
                  GetBuiltinVectorParamName(kShaderVecFFTextureEnvColor0 + i), kBuiltinUniformVec4);
    return rows;
}

// Built on first use and not changed afterwards, which keeps the row pointers returned by
// FindBuiltinUniformAlias valid.
const std::vector<BuiltinUniformAlias>& GetAliases()
{
    static const std::vector<BuiltinUniformAlias> s_Aliases = BuildAliases();
    return s_Aliases;
}

// Counts matches that don't overlap, since each search resumes behind the previous hit. The word
// must not be empty: the search would then never advance and the loop would not end.
int CountOccurrences(const std::string& text, const char* word)
{
    int count = 0;
    const size_t length = std::strlen(word);
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + length))
        ++count;
    return count;
}

// After the first ";" following `from` and the line breaks after it; npos when there is none.
size_t InsertionPointAfterStatement(const std::string& text, size_t from)
{
    size_t at = text.find(';', from);
    if (at == std::string::npos)
        return at;
    ++at;
    // Skipping the line breaks makes inserted code start on a line of its own. For "gl_Position =
    // p;\n}" the result is the index of the closing brace. The end of the text is a valid result
    // too.
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// Reads the source back from GL, so the output includes the precision header added before
// compiling. The format needs exactly one %s. The buffer is zeroed and one byte longer than
// reported, so the string is terminated even if GL writes nothing.
void PrintShaderSource(const char* format, unsigned shader)
{
    GLESEntryPoints& gl = GetGLES();
    GLint length = 0;
    gl.GetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    std::vector<char> source(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    if (length > 0)
        gl.GetShaderSource(shader, length, nullptr, source.data());
    ConsolePrintf(format, source.data());
}
} // namespace

// Accepts either spelling: "gl_ModelViewMatrix" and "glstate_matrix_modelview0" lead to the same
// row. Null means the uniform is an ordinary material property.
const BuiltinUniformAlias* FindBuiltinUniformAlias(const char* name)
{
    for (const BuiltinUniformAlias& row : GetAliases())
        if (std::strcmp(row.m_Alias, name) == 0 || std::strcmp(row.m_BuiltinName, name) == 0)
            return &row;
    return nullptr;
}

// The row is not range checked; it must be a position in the alias table.
const BuiltinUniformAlias& GetBuiltinUniformAlias(int row)
{
    return GetAliases()[row];
}

// Records where a program keeps a built-in matrix, and returns false if the name isn't one,
// leaving the bindings untouched. The location is narrowed to 16 bits; -1 survives that.
bool SetBuiltinGLSLMatrixLocation(BuiltinMatrixBindings& bindings, const char* name, int location)
{
    const int index = FindBuiltinGLSLMatrix(name);
    if (index < 0)
        return false;
    bindings.m_Matrices[index].m_Location = static_cast<int16_t>(location);
    return true;
}

// Kinds 0 and 1 read the log of a shader object, kind 2 that of a program object. The result says
// whether something was printed, not whether the compile or link succeeded.
bool PrintGLSLInfoLog(unsigned object, int kind)
{
    GLESEntryPoints& gl = GetGLES();
    char log[4096];
    GLsizei length = 0;
    if (kind == 0 || kind == 1)
        gl.GetShaderInfoLog(object, sizeof(log), &length, log);
    else if (kind == 2)
        gl.GetProgramInfoLog(object, sizeof(log), &length, log);
    else
    {
        ErrorString("Unknown error type");
        return false;
    }
    if (length <= 0)
        return false;
    // GL reports the length without the terminator. The clamp keeps the write inside the buffer if
    // a driver reports more than fits.
    log[length < static_cast<GLsizei>(sizeof(log)) ? length : sizeof(log) - 1] = 0;
    ConsolePrintf("-------- GLSL info log: %s\n\n", log);
    return true;
}

// No length is passed, so GL reads the text up to its first null character. The log is printed on
// failure only; warnings from a successful compile stay silent.
bool CompileGLSLShader(unsigned shader, const std::string& text)
{
    GLESEntryPoints& gl = GetGLES();
    const char* source = text.c_str();
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
        PrintGLSLInfoLog(shader, 0);
    return compiled != 0;
}

// Cuts the block "#ifdef name ... #endif" out of the text and returns its body without the two
// directives; the remainder gets what stood before and after it. If the block is absent or not
// closed, the result is empty and the remainder is the whole text.
std::string ExtractShaderSection(const std::string& text, const char* name, std::string& remainder)
{
    remainder = text;
    const std::string opening = std::string("#ifdef ") + name;
    const size_t start = text.find(opening);
    if (start == std::string::npos)
        return std::string();
    const size_t bodyStart = start + opening.size();
    // Every "#if" met before the next "#endif" opens one more level.
    int depth = 1;
    // "#if" also matches "#ifdef" and "#ifndef", but not "#endif" or "#elif". For a body holding
    // one nested "#if A ... #endif" the depth runs 1, 2, 1, 0, so the outer "#endif" ends the
    // block. Directives must be written without a space after the "#".
    size_t at = bodyStart;
    while (depth > 0)
    {
        const size_t nextIf = text.find("#if", at);
        const size_t nextEndif = text.find("#endif", at);
        if (nextEndif == std::string::npos)
            return std::string();
        if (nextIf != std::string::npos && nextIf < nextEndif)
        {
            ++depth;
            at = nextIf + 3;
        }
        else
        {
            --depth;
            at = nextEndif + 6;
        }
    }
    // Here the position is just past the closing "#endif", which is six characters long.
    const size_t endifAt = at - 6;
    remainder = text.substr(0, start) + text.substr(at);
    return text.substr(bodyStart, endifAt - bodyStart);
}

// Binds the attribute locations on the program as well as compiling. GL applies such bindings at
// the next link, so this must run before LinkProgram. When compilation fails the shader object
// still exists and is handed back for the caller to delete; with too many attributes none is
// created and it is 0.
bool CompileVertexShader(const std::string& text, ChannelAssigns& channels, unsigned program, unsigned& shader)
{
    GLESEntryPoints& gl = GetGLES();
    const int maxAttributes = GetDeviceCaps().m_MaxVertexAttributes;
    for (const AttributeRow& row : kAttributes)
    {
        // A plain text search decides which attributes are in use, so a mere declaration is enough
        // to claim the location and the channel.
        if (text.find(row.m_Attribute) == std::string::npos)
            continue;
        // Locations start at 0, so a limit of 8 allows up to 7: _glesMultiTexCoord4 still fits,
        // while _glesMultiTexCoord5 at 8 is refused.
        if (row.m_Location >= maxAttributes)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            shader = 0;
            return false;
        }
        if (row.m_Location < 0)
            continue;
        gl.BindAttribLocation(program, row.m_Location, row.m_Attribute);
        channels.Bind(GetShaderChannelFromName(row.m_Channel), row.m_Target);
    }
    // Two mentions are required, as for a declaration plus a use; a single one binds nothing. This
    // has to follow the loop above, because it looks for a target that the shader's own texture
    // coordinates left free.
    if (CountOccurrences(text, "TANGENT") >= 2)
    {
        for (int target = 7; target <= 11; ++target)
        {
            if (channels.GetSourceForTarget(target) != -1)
                continue;
            // Tangents travel in a spare texture coordinate slot. If target 7 is free,
            // _glesTANGENT gets location 5, the one _glesMultiTexCoord2 would have had.
            channels.Bind(kChannelTangent, target);
            gl.BindAttribLocation(program, target - 2, "_glesTANGENT");
            break;
        }
    }
    shader = gl.CreateShader(GL_VERTEX_SHADER);
    const std::string source = std::string(kPrecisionHeader) + text;
    if (!CompileGLSLShader(shader, source))
    {
        ConsolePrintf("GLES20: failed to compile vertex shader:\n%s\n", source.c_str());
        return false;
    }
    return true;
}

bool CompileFragmentShader(const std::string& text, unsigned& shader)
{
    GLESEntryPoints& gl = GetGLES();
    shader = gl.CreateShader(GL_FRAGMENT_SHADER);
    // GLSL ES gives fragment shaders no default precision for floats, so unqualified ones would
    // not compile without this line. Vertex shaders have a default and need none.
    const std::string source = std::string(kPrecisionHeader) + "precision mediump float;\n" + text;
    if (!CompileGLSLShader(shader, source))
    {
        ConsolePrintf("GLES20: failed to compile fragment shader:\n%s\n", source.c_str());
        return false;
    }
    return true;
}

// Returns the GL type and leaves a terminated name, cut to the capacity if needed. The array size
// GL reports is dropped.
unsigned GetActiveUniformGLES20(unsigned program, int index, char* name, int capacity)
{
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    GetGLES().GetActiveUniform(program, static_cast<GLuint>(index), capacity, &length, &size, &type, name);
    name[length < capacity ? length : capacity - 1] = 0;
    return type;
}

// Returns false for types it doesn't store, samplers among them, which lets CollectProgramUniforms
// treat those separately. The location is kept as the parameter's index for the later glUniform
// calls.
bool AddUniformParameterGLES20(GpuProgramParameters& parameters, unsigned type, int location, const char* name)
{
    switch (type)
    {
    case GL_FLOAT:
        parameters.AddVectorParam(location, 1, name);
        return true;
    case GL_FLOAT_VEC2:
        parameters.AddVectorParam(location, 2, name);
        return true;
    case GL_FLOAT_VEC3:
        parameters.AddVectorParam(location, 3, name);
        return true;
    case GL_FLOAT_VEC4:
        parameters.AddVectorParam(location, 4, name);
        return true;
    case GL_FLOAT_MAT4:
        parameters.AddMatrixParam(location, name, 4, 4);
        return true;
    case GL_FLOAT_MAT3:
        parameters.AddMatrixParam(location, name, 3, 3);
        return true;
    default:
        return false;
    }
}

// glUniform calls act on the program in use, so the program these parameters were collected from
// must be current.
void UploadUniformParametersGLES20(const GpuProgramParameters& parameters, const ShaderLang::PropertySheet* properties)
{
    GLESEntryPoints& gl = GetGLES();
    for (const GpuProgramParameters::VectorParameter& param : parameters.GetVectorParams())
    {
        float value[4];
        if (param.m_Dim == 1)
        {
            value[0] = ReadShaderFloatProperty(properties, param.m_PropertyID);
            gl.Uniform1fv(param.m_Index, 1, value);
            continue;
        }
        ReadShaderVectorProperty(properties, param.m_PropertyID, value);
        switch (param.m_Dim)
        {
        case 2:
            gl.Uniform2fv(param.m_Index, 1, value);
            break;
        case 3:
            gl.Uniform3fv(param.m_Index, 1, value);
            break;
        default:
            gl.Uniform4fv(param.m_Index, 1, value);
            break;
        }
    }
    for (const GpuProgramParameters::MatrixParameter& param : parameters.GetMatrixParams())
    {
        Matrix4x4f matrix;
        ReadShaderMatrixProperty(properties, param.m_PropertyID, matrix);
        if (param.m_RowCount == 3 && param.m_ColCount == 3)
        {
            // Takes the upper 3x3 part of a column-major 4x4 matrix: the first three floats of
            // each of the first three columns, skipping elements 3 and 7. ES 2.0 can't transpose
            // on upload, so the order must already be right.
            const float upper[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                    matrix[6], matrix[8], matrix[9], matrix[10]};
            gl.UniformMatrix3fv(param.m_Index, 1, GL_FALSE, upper);
        }
        else
            gl.UniformMatrix4fv(param.m_Index, 1, GL_FALSE, matrix.GetPtr());
    }
}

void CollectProgramUniforms(unsigned program, GpuProgramParameters& parameters)
{
    GLESEntryPoints& gl = GetGLES();
    // The sampler units are written with glUniform1i below, which needs the program current. Going
    // through the cached call keeps s_CurrentGLProgram correct.
    UseProgramGLES20(program);
    GLint count = 0;
    gl.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[1024];
        const GLenum type = GetActiveUniformGLES20(program, i, name, sizeof(name));
        // ApplyGLES20 sends the fog values itself through separately stored locations, so they
        // must not be looked up as material properties.
        if (std::strcmp(name, "_orvik_FogParams") == 0 || std::strcmp(name, "_orvik_FogColor") == 0)
            continue;
        const BuiltinUniformAlias* alias = FindBuiltinUniformAlias(name);
        const char* propertyName = alias ? alias->m_BuiltinName : name;
        // Tests the translated name on purpose: aliased names such as "gl_ModelViewMatrix" have
        // become "glstate_..." by now and are kept. What still starts with "gl_" belongs to GLSL
        // itself.
        if (std::strncmp(propertyName, "gl_", 3) == 0)
            continue;
        const GLint location = gl.GetUniformLocation(program, name);
        if (AddUniformParameterGLES20(parameters, type, location, propertyName))
            continue;
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE)
        {
            // Units are handed out in order of discovery: the first sampler gets 0, the next 1.
            // ApplyGLES20 counts through the same list when it binds the textures, so both must
            // keep this order. The value stays in the program object and needs no resending per
            // draw.
            const int unit = static_cast<int>(parameters.GetTextureParams().size());
            gl.Uniform1i(location, unit);
            parameters.AddTextureParam(location, propertyName, type == GL_SAMPLER_2D ? kTexDim2D : kTexDimCube);
        }
    }
}

// Adds fog to a pair of shaders by text insertion: the vertex shader computes a factor, the
// fragment shader blends with it. A factor of 1 keeps the shader's colour and 0 gives pure fog
// colour. The work is done on copies swapped in at the end, so on false the caller's strings are
// unchanged.
bool PatchFogIntoShaders(std::string& vertex, std::string& fragment, int fogMode)
{
    std::string patchedVertex = "uniform highp vec4 _orvik_FogParams;\nvarying lowp float _orvik_FogVar;\n" + vertex;
    std::string patchedFragment = "uniform lowp vec4 _orvik_FogColor;\nvarying lowp float _orvik_FogVar;\n" + fragment;

    const size_t position = patchedVertex.find("gl_Position");
    if (position == std::string::npos)
        return false;
    // The fog code reads gl_Position.z right after the first statement that mentions gl_Position,
    // so that statement must already give the final position.
    const size_t vertexAt = InsertionPointAfterStatement(patchedVertex, position);
    if (vertexAt == std::string::npos)
        return false;
    const char* fogCode = nullptr;
    switch (fogMode)
    {
    case kFogLinear:
        fogCode = "  _orvik_FogVar = clamp (_orvik_FogParams.z * gl_Position.z + _orvik_FogParams.w, 0.0, 1.0);\n";
        break;
    case kFogExp:
        // The factor is a power of two, while the fog falls off with e; ApplyGLES20 scales the
        // density to make up for it.
        fogCode = "  float _patchFog = _orvik_FogParams.y * gl_Position.z;\n"
                  "  _orvik_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
        break;
    case kFogExp2:
        fogCode = "  float _patchFog = _orvik_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n"
                  "  _orvik_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
        break;
    default:
        return false;
    }
    patchedVertex.insert(vertexAt, fogCode);

    const char* output = "gl_FragData[0]";
    size_t outputAt = patchedFragment.find(output);
    if (outputAt == std::string::npos)
    {
        output = "gl_FragColor";
        outputAt = patchedFragment.find(output);
    }
    if (outputAt == std::string::npos)
        return false;
    const size_t fragmentAt = InsertionPointAfterStatement(patchedFragment, outputAt);
    if (fragmentAt == std::string::npos)
        return false;
    // Goes behind the first statement that mentions the output. Only rgb is blended, so alpha
    // keeps the shader's value for blending and alpha test.
    patchedFragment.insert(fragmentAt, std::string("  ") + output + ".rgb = mix (_orvik_FogColor.rgb, " + output +
                                           ".rgb, _orvik_FogVar);\n");
    vertex.swap(patchedVertex);
    fragment.swap(patchedFragment);
    return true;
}

// Builds variant 0, the program without fog; variants 1 to 3 are made when first needed. Failure
// is reported through m_Failed. The per-variant fields are set before the first return so that the
// destructor finds valid values whichever way construction ends.
GlslGpuProgramGLES20::GlslGpuProgramGLES20(const std::string& text) : GpuProgramGL(text)
{
    m_Type = kGpuProgramGLSL;
    for (int v = 0; v < 4; ++v)
    {
        m_VertexShaders[v] = 0;
        m_FragmentShaders[v] = 0;
        m_FogColorLocation[v] = -1;
        m_FogParamsLocation[v] = -1;
        m_VariantFailed[v] = false;
        // Each variant is a separately linked program whose uniform locations may differ, hence
        // one set of bindings per variant.
        m_Params[v].SetBuiltinMatrixBindings(&m_MatrixBindings[v]);
    }
    if (text.empty() || !GetDeviceCaps().m_HasGLSL)
    {
        m_Failed = true;
        return;
    }
    GLESEntryPoints& gl = GetGLES();
    m_Programs[0] = gl.CreateProgram();
    std::string afterVertex;
    // The fragment block is searched in what the vertex extraction left over. Text outside both
    // blocks ends up in common and is put in front of each stage, so shared declarations are
    // written once.
    const std::string vertexSection = ExtractShaderSection(text, "VERTEX", afterVertex);
    std::string common;
    const std::string fragmentSection = ExtractShaderSection(afterVertex, "FRAGMENT", common);
    const std::string vertexText = common + vertexSection;
    const std::string fragmentText = common + fragmentSection;

    bool built = CompileVertexShader(vertexText, m_Channels, m_Programs[0], m_VertexShaders[0]) &&
                 CompileFragmentShader(fragmentText, m_FragmentShaders[0]);
    if (built)
    {
        gl.AttachShader(m_Programs[0], m_VertexShaders[0]);
        gl.AttachShader(m_Programs[0], m_FragmentShaders[0]);
        gl.LinkProgram(m_Programs[0]);
        GLint linked = 0;
        gl.GetProgramiv(m_Programs[0], GL_LINK_STATUS, &linked);
        if (linked)
        {
            // The texts are kept only after a successful link, as input for BuildFogVariant. An
            // empty m_FragmentText makes ApplyGLES20 stay with variant 0.
            m_VertexText = vertexText;
            m_FragmentText = fragmentText;
        }
        else
        {
            PrintGLSLInfoLog(m_Programs[0], 2);
            PrintShaderSource("Vertex Shader:\n%s\n", m_VertexShaders[0]);
            PrintShaderSource("Fragment Shader:\n%s\n", m_FragmentShaders[0]);
            built = false;
        }
    }
    if (built)
    {
        CollectProgramUniforms(m_Programs[0], m_Params[0]);
        // A program can link and still sample more textures than the device has units for; it then
        // counts as failed.
        if (static_cast<int>(m_Params[0].GetTextureParams().size()) > GetDeviceCaps().m_MaxTexImageUnits)
            built = false;
    }
    m_Failed = !built;
}

GlslGpuProgramGLES20::~GlslGpuProgramGLES20()
{
    GLESEntryPoints& gl = GetGLES();
    if (!gl.DeleteProgram)
        return; // the context is gone with its objects
    for (int v = 0; v < 4; ++v)
    {
        if (m_VertexShaders[v])
            gl.DeleteShader(m_VertexShaders[v]);
        if (m_FragmentShaders[v])
            gl.DeleteShader(m_FragmentShaders[v]);
        if (m_Programs[v])
        {
            // GL may give a deleted name to a new program. Without this reset UseProgramGLES20
            // could take the new program for the one already in use and skip binding it.
            if (GetCurrentGLProgramGLES20() == static_cast<int>(m_Programs[v]))
                SetCurrentGLProgramGLES20(-1);
            gl.DeleteProgram(m_Programs[v]);
        }
    }
}

// Here v is both the fog mode and the variant slot. On false m_Programs[v] is not set and the
// caller marks the variant as failed. Shader objects from a failed compile remain in their slots
// until the destructor deletes them.
bool GlslGpuProgramGLES20::BuildFogVariant(int v)
{
    GLESEntryPoints& gl = GetGLES();
    std::string vertexText = m_VertexText;
    std::string fragmentText = m_FragmentText;
    if (!PatchFogIntoShaders(vertexText, fragmentText, v))
        return false;
    const GLuint program = gl.CreateProgram();
    // A copy, because CompileVertexShader binds channels again and m_Channels must keep describing
    // variant 0, whose layout holds for all variants.
    ChannelAssigns channels = m_Channels;
    if (!CompileVertexShader(vertexText, channels, program, m_VertexShaders[v]) ||
        !CompileFragmentShader(fragmentText, m_FragmentShaders[v]))
    {
        gl.DeleteProgram(program);
        return false;
    }
    // The fog variant reads its attributes where variant 0 does.
    GLint attributeCount = 0;
    // This must come after CompileVertexShader and before the link. The copied channels already
    // hold the tangent, say at target 7, so the search there moves on to target 8 and binds
    // location 6. Binding the name again with variant 0's location 5 overrides that.
    gl.GetProgramiv(m_Programs[0], GL_ACTIVE_ATTRIBUTES, &attributeCount);
    for (GLint i = 0; i < attributeCount; ++i)
    {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gl.GetActiveAttrib(m_Programs[0], static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        name[length < static_cast<GLsizei>(sizeof(name)) ? length : sizeof(name) - 1] = 0;
        const GLint location = gl.GetAttribLocation(m_Programs[0], name);
        // Built-in attributes report location -1 and can't be bound.
        if (location >= 0)
            gl.BindAttribLocation(program, static_cast<GLuint>(location), name);
    }
    gl.AttachShader(program, m_VertexShaders[v]);
    gl.AttachShader(program, m_FragmentShaders[v]);
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        PrintGLSLInfoLog(program, 2);
        gl.DeleteShader(m_VertexShaders[v]);
        gl.DeleteShader(m_FragmentShaders[v]);
        m_VertexShaders[v] = 0;
        m_FragmentShaders[v] = 0;
        gl.DeleteProgram(program);
        return false;
    }
    m_Programs[v] = program;
    CollectProgramUniforms(program, m_Params[v]);
    // The location is -1 if GL dropped the uniform as unused; ApplyGLES20 checks for that before
    // uploading.
    m_FogParamsLocation[v] = gl.GetUniformLocation(program, "_orvik_FogParams");
    m_FogColorLocation[v] = gl.GetUniformLocation(program, "_orvik_FogColor");
    return true;
}

// Makes the program current in the variant for the device's fog mode, then sends uniforms,
// textures and fog. It returns the variant used and points bindings at that variant's matrix
// locations. Without a program it also returns 0, but bindings is null then. The pointer refers to
// a member, so it lasts as long as this object.
int GlslGpuProgramGLES20::ApplyGLES20(const ShaderLang::PropertySheet* properties,
                                      const BuiltinMatrixBindings*& bindings)
{
    bindings = nullptr;
    if (!m_Programs[0])
        return 0;
    GfxDevice& device = GetGfxDevice();
    const int fogMode = device.GetFogMode();
    int v = 0;
    // Fog modes serve directly as indices into the four-slot arrays, with 0 standing for no fog,
    // so the enum values must stay within 1 to 3.
    if (fogMode >= kFogLinear && fogMode <= kFogExp2 && !m_VariantFailed[fogMode] && !m_FragmentText.empty())
        v = fogMode;
    if (v >= 1 && !m_Programs[v] && !BuildFogVariant(v))
    {
        // Remembering the failure prevents a new compile on every draw; the object is drawn
        // without fog instead.
        m_VariantFailed[v] = true;
        v = 0;
    }
    UseProgramGLES20(m_Programs[v]);
    const GpuProgramParameters& params = m_Params[v];
    // The list is shared through the device, so the previous program's entries must go before this
    // one registers its own. The values are uploaded only after the textures have been applied.
    device.ClearTextureScaleOffsets();
    params.RegisterTextureScaleOffsets(kGpuProgramGLSL);

    UploadUniformParametersGLES20(params, properties);
    GLESEntryPoints& gl = GetGLES();
    int unit = 0;
    for (const GpuProgramParameters::TextureParameter& param : params.GetTextureParams())
        ApplyShaderTextureProperty(properties, param.m_PropertyID, param.m_Dim, unit++);
    for (int i = 0; i < device.GetTextureScaleOffsetCount(); ++i)
    {
        const TextureScaleOffsetBinding& binding = device.GetTextureScaleOffset(i);
        // For entries with this key the value index is a GL uniform location in the current
        // program.
        if (binding.m_ProgramKey == kGpuProgramGLSL)
            gl.Uniform4fv(binding.m_ValueIndex, 1, binding.m_Value);
    }
    if (v >= 1)
    {
        FogParams fog;
        device.GetFogParams(fog);
        if (m_FogColorLocation[v] >= 0)
            gl.Uniform4fv(m_FogColorLocation[v], 1, &fog.m_Color.r);
        // The factors are 1/sqrt(ln 2) and 1/ln 2, which turn exp2 into a power of e. With density
        // 0.5 at depth 2, exponential fog gives exp2(-0.7213 * 2) = 0.368, which is e^-1. Squared
        // fog gives exp2(-(0.6006 * 2)^2), the same value, as 0.5 * 2 is 1.
        float fogParams[4] = {fog.m_Density * 1.2011224f, fog.m_Density * 1.442695f, 0.0f, 0.0f};
        const float range = fog.m_End - fog.m_Start;
        // For a start of 10 and an end of 50 the terms are -0.025 and 1.25: depth 10 gives 1,
        // depth 30 gives 0.5 and depth 50 gives 0. If start and end nearly coincide, the division
        // is avoided and both terms stay 0, which means full fog at every depth.
        if (v == kFogLinear && std::fabs(range) > 0.0001f)
        {
            fogParams[2] = -1.0f / range;
            fogParams[3] = fog.m_End / range;
        }
        if (m_FogParamsLocation[v] >= 0)
            gl.Uniform4fv(m_FogParamsLocation[v], 1, fogParams);
    }
    bindings = &m_MatrixBindings[v];
    return v;
}

int GetCurrentGLProgramGLES20()
{
    return s_CurrentGLProgram;
}

// Changes the cached name without calling GL. Passing -1 forces the next UseProgramGLES20 to bind
// for real.
void SetCurrentGLProgramGLES20(int program)
{
    s_CurrentGLProgram = program;
}

// Binds through the cache and counts the call as either a change or a skip in the frame
// statistics. Program 0, which unbinds, is cached like any other name.
void UseProgramGLES20(unsigned program)
{
    DeviceFrameStats& stats = GetGfxDevice().GetFrameStats();
    if (s_CurrentGLProgram == static_cast<int>(program))
    {
        ++stats.GetSkipped().m_Programs;
        return;
    }
    GetGLES().UseProgram(program);
    s_CurrentGLProgram = static_cast<int>(program);
    ++stats.GetChanges().m_Programs;
}
