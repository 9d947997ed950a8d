/* The shader language grammar. Generated into the build tree by bison (the C skeleton, compiled
   as C++): the value type is a union of plain members, so the parser stacks start with room for
   200 entries and double up to 10000; a deeper text stops with "memory exhausted". Every owned
   value has a destructor, so a failed parse leaks nothing. */

%code top {
// Generated from External/shaderlang/ShaderGrammar.y; do not edit.
}

%code requires {
#include "External/shaderlang/ShaderParseTree.h"

#include <cstdint>
#include <string>
#include <vector>

struct ShaderVector4
{
    float v[4];
};
}

%code {
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "External/shaderlang/ShaderLexer.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Shaders/TextureStage.h"
#include "Runtime/Utilities/StringUtility.h"

#include <climits>
#include <cstring>

namespace
{
using namespace ShaderLang;
using ShaderParser::GetContext;
using ShaderParser::PopScope;
using ShaderParser::PushScope;
using ShaderParser::TopScope;

int shaderlang_lex()
{
    return ShaderLexer::Next();
}

void shaderlang_error(const char* message)
{
    ShaderLexer::ReportError(message);
}

int32_t PropertyID(const char* name)
{
    return ShaderPropertyName(name).index;
}

// Numbers written where an integer is meant are truncated; out-of-range values saturate.
int Truncate(float value)
{
    if (!(value > static_cast<float>(INT_MIN)))
        return INT_MIN;
    if (!(value < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(value);
}

// A source byte is the source in its low two bits and the operand (alpha 1, one minus 2) above.
uint32_t Combiner(int first, int operation, int second, int scale)
{
    return CombinerWord(scale, first & 3, first >> 2, operation, second & 3, second >> 2);
}

// Whether a subprogram written for platforms is skipped by the renderer kind compiled for.
bool SkipsPlatform(const char* platforms)
{
    switch (GetContext().rendererKind)
    {
    case 0: return std::strstr(platforms, "opengl") == nullptr;
    case 1: return std::strstr(platforms, "d3d9") == nullptr;
    case 2: return std::strstr(platforms, "d3d11") == nullptr;
    case 3: return std::strstr(platforms, "ps3") == nullptr;
    case 5: return true;
    case 6: return std::strstr(platforms, "xbox360") == nullptr;
    case 8: return std::strstr(platforms, "gles") == nullptr;
    default: return false;
    }
}

void InsertMissingTags(ParserTags& into, const ParserTags& tags)
{
    for (const ParserTags::value_type& tag : tags)
        into.insert(tag);
}

void SetProgramSlot(const char* kind, ParserProgramList* list)
{
    ShaderParser::Context& context = GetContext();
    int slot = 0;
    if (std::strcmp(kind, "vp") == 0)
        slot = 1;
    else if (std::strcmp(kind, "fp") == 0)
        slot = 2;
    else
    {
        context.errors->Add("Shader program had errors", ShaderLexer::GetLine(), false);
        FreeProgramList(list);
        return;
    }
    if (context.pendingPrograms[slot] != nullptr)
    {
        context.errors->Add(FormatString("Shader program of type '%s' already exists", kind), ShaderLexer::GetLine(),
                            false);
        FreeProgramList(context.pendingPrograms[slot]);
    }
    context.pendingPrograms[slot] = list;
}

void FreePassList(ParserPassList* list)
{
    if (list == nullptr)
        return;
    for (ParserBasePass* pass : *list)
        delete pass;
    delete list;
}

FloatProperty* NewFloat(float value)
{
    FloatProperty* property = new FloatProperty;
    property->SetValue(value);
    return property;
}

VectorProperty* NewVector(FloatProperty* x, FloatProperty* y, FloatProperty* z, FloatProperty* w)
{
    VectorProperty* vector = new VectorProperty;
    vector->x = *x;
    vector->y = *y;
    vector->z = *z;
    vector->w = w != nullptr ? *w : FloatProperty{1.0f, -1};
    delete x;
    delete y;
    delete z;
    delete w;
    return vector;
}
} // namespace
}

%define api.prefix {shaderlang_}
%define api.token.prefix {TOK_}
%token-table
%expect 0

%union {
    int intValue;
    float floatValue;
    bool boolValue;
    char* stringValue;
    uint32_t combiner;
    ShaderVector4 vector4;
    ShaderLang::FloatProperty* floatProperty;
    ShaderLang::VectorProperty* vectorProperty;
    ShaderLang::ParserTextureInfo* textureInfo;
    ShaderLang::ParserBindings* bindings;
    ShaderLang::ParserTags* tags;
    ShaderLang::ParserState* state;
    ShaderLang::ParserSubShader* subShader;
    ShaderLang::ParserPassList* passList;
    ShaderLang::ParserBasePass* pass;
    ShaderLang::ParserGrabPass* grabPass;
    ShaderLang::ParserTextureStage* stage;
    std::vector<ShaderLang::ParserTextureStage>* stageList;
    ShaderLang::ParserProgramList* programList;
    ShaderLang::ParserSubProgram* subProgram;
    std::vector<std::string>* keywordList;
}

%token <stringValue> ID STRING BRACKETNAME
%token <floatValue> NUMBER
%token <intValue> CULLMODE BLENDFACTOR COLORMASK TEXDIM CMPFUNC COLORMASKVAL FOGMODE COLORMATMODE COMBSOURCE
%token <intValue> TEXGENMODE BINDCHANNEL
%token PROPERTIES FLOAT RANGE VECTOR BIND BINDCHANNELS TAGS LOD SHADER SUBSHADER CATEGORY FALLBACK DEPENDENCY
%token ON OFF SEPARATESPECULAR OFFSET NAME ZWRITE ZTEST ALPHATEST FOG ALPHATOMASK CULL MATERIAL AMBIENT DIFFUSE
%token SPECULAR EMISSION SHININESS MATRIX BLEND COLORMATERIAL COLOR LIGHTING PASS GRABPASS USEPASS PROGRAM
%token SUBPROGRAM KEYWORDS CONSTBUFFER BINDCB SETTEXTURE MODE DENSITY CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP
%token DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN

%type <subShader> subshader_block
%type <passList> pass_list
%type <pass> pass_block
%type <grabPass> grabpass_options
%type <textureInfo> texture_property_options
%type <bindings> bind_list
%type <tags> tag_list
%type <state> state_list material_options fog_options
%type <stageList> texture_stage_list
%type <stage> texture_stage texture_stage_options
%type <combiner> combiner
%type <intValue> combiner_source combiner_scale combiner_op
%type <programList> program_list
%type <subProgram> subprogram_body
%type <keywordList> keyword_list
%type <floatProperty> float_value
%type <boolValue> on_off
%type <vectorProperty> color_value
%type <vector4> vector_literal

%destructor { delete[] $$; } <stringValue>
%destructor { delete $$; } <floatProperty> <vectorProperty> <textureInfo> <bindings> <tags> <subShader>
%destructor { delete $$; } <pass> <grabPass> <stage> <stageList> <subProgram> <keywordList>
%destructor { FreePassList($$); } <passList>
%destructor { FreeProgramList($$); } <programList>

%start shader

%%

shader:
    SHADER STRING
        {
            GetContext().shader->name = $2;
            GetContext().currentShaderName = $2;
            delete[] $2;
            $2 = nullptr;
        }
    '{' properties_block
        {
            /* Properties were appended as declared. */
        }
    shader_items '}'
    ;

shader_items:
    %empty
    | shader_items category_block
    | shader_items subshader_block
        {
            if ($2 != nullptr)
                GetContext().shader->subShaders.push_back($2);
        }
    | shader_items fallback_stmt
    ;

category_block:
    CATEGORY '{' { PushScope(); } state_list shader_items '}'
        {
            PopScope();
        }
    ;

subshader_block:
    SUBSHADER '{' { PushScope(); } pass_list '}'
        {
            $$ = new ParserSubShader;
            $$->passes.swap(*$4);
            delete $4;
            $$->tags = TopScope().tags;
            $$->lod = TopScope().lod;
            PopScope();
        }
    ;

fallback_stmt:
    FALLBACK STRING
        {
            GetContext().shader->fallback = $2;
            delete[] $2;
        }
    | FALLBACK STRING ',' NUMBER
        {
            GetContext().shader->fallback = $2;
            delete[] $2;
        }
    | FALLBACK OFF
        {
            GetContext().shader->fallbackOff = true;
        }
    | DEPENDENCY STRING '=' STRING
        {
            GetContext().shader->dependencies.push_back(std::make_pair(std::string($2), std::string($4)));
            delete[] $2;
            delete[] $4;
        }
    ;

pass_list:
    state_list pass_block
        {
            $$ = new ParserPassList;
            $$->push_back($2);
        }
    | pass_list state_list pass_block
        {
            $$ = $1;
            $$->push_back($3);
        }
    ;

pass_block:
    PASS '{'
        {
            PushScope();
            ShaderParser::ClearPendingPrograms();
        }
    state_list texture_stage_list '}'
        {
            ParserPass* pass = new ParserPass;
            pass->state = TopScope();
            pass->stages = *$5;
            delete $5;
            ShaderParser::Context& context = GetContext();
            for (int slot = 0; slot < 3; ++slot)
            {
                pass->programs[slot] = context.pendingPrograms[slot];
                context.pendingPrograms[slot] = nullptr;
            }
            PopScope();
            $$ = pass;
        }
    | GRABPASS '{' grabpass_options '}'
        {
            $$ = $3;
        }
    | USEPASS STRING
        {
            $$ = new ParserUsePass($2);
            delete[] $2;
        }
    ;

grabpass_options:
    %empty
        {
            $$ = new ParserGrabPass;
        }
    | grabpass_options TAGS '{' tag_list '}'
        {
            $$ = $1;
            InsertMissingTags($$->tags, *$4);
            delete $4;
        }
    | grabpass_options NAME STRING
        {
            $$ = $1;
            $$->name = ToUpperString($3);
            delete[] $3;
        }
    ;

properties_block:
    %empty
    | PROPERTIES '{' property_list '}'
    ;

property_list:
    %empty
    | property_list ID '(' STRING ',' COLOR ')' '=' vector_literal
        {
            GetContext().shader->AddColorProperty($2, $4, $9.v);
            delete[] $2;
            delete[] $4;
        }
    | property_list ID '(' STRING ',' FLOAT ')' '=' vector_literal
        {
            GetContext().shader->AddVectorProperty($2, $4, $9.v);
            delete[] $2;
            delete[] $4;
        }
    | property_list ID '(' STRING ',' VECTOR ')' '=' vector_literal
        {
            GetContext().shader->AddVectorProperty($2, $4, $9.v);
            delete[] $2;
            delete[] $4;
        }
    | property_list ID '(' STRING ',' FLOAT ')' '=' NUMBER
        {
            GetContext().shader->AddFloatProperty($2, $4, $9);
            delete[] $2;
            delete[] $4;
        }
    | property_list ID '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        {
            GetContext().shader->AddRangeProperty($2, $4, $14, $8, $10);
            delete[] $2;
            delete[] $4;
        }
    | property_list ID '(' STRING ',' TEXDIM ')' '=' STRING
        {
            ParserTextureInfo texture;
            texture.defaultTexture = $9;
            texture.dimension = $6;
            GetContext().shader->AddTextureProperty($2, $4, texture);
            delete[] $2;
            delete[] $4;
            delete[] $9;
        }
    | property_list ID '(' STRING ',' TEXDIM ')' '=' STRING '{' texture_property_options '}'
        {
            $11->defaultTexture = $9;
            $11->dimension = $6;
            GetContext().shader->AddTextureProperty($2, $4, *$11);
            delete[] $2;
            delete[] $4;
            delete[] $9;
            delete $11;
        }
    ;

texture_property_options:
    %empty
        {
            $$ = new ParserTextureInfo;
        }
    | texture_property_options TEXDIM
        {
            $$ = $1;
            $$->dimension = $2;
        }
    | texture_property_options TEXGEN TEXGENMODE
        {
            $$ = $1;
            $$->texGen = $3;
        }
    | texture_property_options MATRIX BRACKETNAME
        {
            $$ = $1;
            $$->matrixName = $3;
            delete[] $3;
        }
    | texture_property_options LIGHTMAPMODE
        {
            $$ = $1;
        }
    ;

bind_list:
    BIND STRING ',' BINDCHANNEL
        {
            $$ = new ParserBindings;
            ParseChannelBinding(*$$, GetShaderChannelFromName($2), $4, true, GetContext().errors);
            delete[] $2;
        }
    | bind_list BIND STRING ',' BINDCHANNEL
        {
            $$ = $1;
            ParseChannelBinding(*$$, GetShaderChannelFromName($3), $5, true, GetContext().errors);
            delete[] $3;
        }
    ;

tag_list:
    %empty
        {
            $$ = new ParserTags;
        }
    | tag_list ID '=' ID
        {
            $$ = $1;
            (*$$)[GetShaderTagID($2)] = GetShaderTagID($4);
            delete[] $2;
            delete[] $4;
        }
    | tag_list STRING '=' STRING
        {
            $$ = $1;
            (*$$)[GetShaderTagID($2)] = GetShaderTagID($4);
            delete[] $2;
            delete[] $4;
        }
    ;

state_list:
    %empty
        {
            $$ = &TopScope();
        }
    | state_list LOD NUMBER
        {
            $$ = $1;
            $$->lod = Truncate($3);
        }
    | state_list NAME STRING
        {
            $$ = $1;
            $$->name = ToUpperString($3);
            delete[] $3;
        }
    | state_list TAGS '{' tag_list '}'
        {
            $$ = $1;
            InsertMissingTags($$->tags, *$4);
            delete $4;
        }
    | state_list BINDCHANNELS '{' bind_list '}'
        {
            $$ = $1;
            for (int target = 0; target < 29; ++target)
                if (($4->targetMask & (1u << target)) != 0)
                    ParseChannelBinding($$->bindings, $4->source[target], target, false, GetContext().errors);
            delete $4;
        }
    | state_list MATERIAL '{' material_options '}'
        {
            $$ = $1;
            $$->ambient = $4->ambient;
            $$->diffuse = $4->diffuse;
            $$->specular = $4->specular;
            $$->emission = $4->emission;
            $$->shininess = $4->shininess;
            PopScope();
        }
    | state_list FOG '{' fog_options '}'
        {
            $$ = $1;
            $$->fogStart = $4->fogStart;
            $$->fogEnd = $4->fogEnd;
            $$->fogDensity = $4->fogDensity;
            $$->fogColor = $4->fogColor;
            $$->fogMode = $4->fogMode;
            PopScope();
        }
    | state_list COLOR color_value
        {
            $$ = $1;
            $$->color = *$3;
            delete $3;
        }
    | state_list LIGHTING on_off
        {
            $$ = $1;
            $$->lighting = $3;
        }
    | state_list ALPHATOMASK on_off
        {
            $$ = $1;
            $$->alphaToMask = $3;
        }
    | state_list ZWRITE on_off
        {
            $$ = $1;
            $$->depthWrite = $3;
        }
    | state_list SEPARATESPECULAR on_off
        {
            $$ = $1;
            $$->separateSpecular = $3;
        }
    | state_list ZTEST CMPFUNC
        {
            $$ = $1;
            $$->depthTest = $3;
        }
    | state_list ZTEST OFF
        {
            $$ = $1;
            $$->depthTest = 0;
        }
    | state_list COLORMATERIAL COLORMATMODE
        {
            $$ = $1;
            $$->colorMaterial = $3;
        }
    | state_list COLORMASK COLORMASKVAL
        {
            $$ = $1;
            $$->colorMask = $3;
        }
    | state_list ALPHATEST CMPFUNC float_value
        {
            $$ = $1;
            $$->alphaTest = $3;
            $$->alphaRef = *$4;
            delete $4;
        }
    | state_list ALPHATEST OFF
        {
            $$ = $1;
            $$->alphaTest = 0;
        }
    | state_list CULL CULLMODE
        {
            $$ = $1;
            $$->cull = $3;
        }
    | state_list CULL OFF
        {
            $$ = $1;
            $$->cull = 0;
        }
    | state_list BLEND BLENDFACTOR BLENDFACTOR ',' BLENDFACTOR BLENDFACTOR
        {
            $$ = $1;
            $$->blendSrc = $3;
            $$->blendDst = $4;
            $$->blendSrcAlpha = $6;
            $$->blendDstAlpha = $7;
        }
    | state_list BLEND BLENDFACTOR BLENDFACTOR
        {
            $$ = $1;
            $$->blendSrc = $$->blendSrcAlpha = $3;
            $$->blendDst = $$->blendDstAlpha = $4;
        }
    | state_list BLEND OFF
        {
            $$ = $1;
            $$->blendSrc = $$->blendSrcAlpha = 1;
            $$->blendDst = $$->blendDstAlpha = 0;
        }
    | state_list OFFSET NUMBER ',' NUMBER
        {
            $$ = $1;
            $$->offsetFactor = $3;
            $$->offsetUnits = $5;
        }
    | state_list PROGRAM STRING '{' program_list '}'
        {
            $$ = $1;
            SetProgramSlot($3, $5);
            delete[] $3;
        }
    ;

material_options:
    %empty
        {
            PushScope();
            $$ = &TopScope();
        }
    | material_options AMBIENT color_value
        {
            $$ = $1;
            $$->ambient = *$3;
            delete $3;
        }
    | material_options DIFFUSE color_value
        {
            $$ = $1;
            $$->diffuse = *$3;
            delete $3;
        }
    | material_options SPECULAR color_value
        {
            $$ = $1;
            $$->specular = *$3;
            delete $3;
        }
    | material_options EMISSION color_value
        {
            $$ = $1;
            $$->emission = *$3;
            delete $3;
        }
    | material_options SHININESS float_value
        {
            $$ = $1;
            $$->shininess = *$3;
            delete $3;
        }
    ;

fog_options:
    %empty
        {
            PushScope();
            $$ = &TopScope();
        }
    | fog_options COLOR color_value
        {
            $$ = $1;
            $$->fogColor = *$3;
            delete $3;
        }
    | fog_options MODE FOGMODE
        {
            $$ = $1;
            $$->fogMode = $3;
        }
    | fog_options DENSITY float_value
        {
            $$ = $1;
            $$->fogDensity = *$3;
            delete $3;
        }
    | fog_options RANGE float_value ',' float_value
        {
            $$ = $1;
            $$->fogStart = *$3;
            $$->fogEnd = *$5;
            delete $3;
            delete $5;
        }
    ;

texture_stage_list:
    %empty
        {
            $$ = new std::vector<ParserTextureStage>;
        }
    | texture_stage_list texture_stage
        {
            $$ = $1;
            $$->push_back(*$2);
            delete $2;
        }
    ;

texture_stage:
    SETTEXTURE BRACKETNAME
        {
            $$ = new ParserTextureStage;
            $$->texture = PropertyID($2);
            delete[] $2;
        }
    | SETTEXTURE BRACKETNAME '{' texture_stage_options '}'
        {
            $$ = $4;
            $$->texture = PropertyID($2);
            delete[] $2;
        }
    ;

texture_stage_options:
    %empty
        {
            $$ = new ParserTextureStage;
        }
    | texture_stage_options CONSTANTCOLOR color_value
        {
            $$ = $1;
            $$->constantColor = *$3;
            $$->hasConstantColor = true;
            delete $3;
        }
    | texture_stage_options COMBINE combiner
        {
            $$ = $1;
            $$->colorCombiner = $$->alphaCombiner = $3;
        }
    | texture_stage_options COMBINE combiner ',' combiner
        {
            $$ = $1;
            $$->colorCombiner = $3;
            /* Plain sources of the alpha combiner read alpha. */
            $$->alphaCombiner = $5 | 0x40004u;
        }
    | texture_stage_options MATRIX BRACKETNAME
        {
            $$ = $1;
            $$->matrix = PropertyID($3);
            delete[] $3;
        }
    ;

combiner:
    combiner_source combiner_op combiner_source combiner_scale
        {
            $$ = Combiner($1, $2, $3, $4);
        }
    | combiner_source combiner_scale
        {
            $$ = Combiner($1, 0, 0, $2);
        }
    | combiner_source '*' combiner_source combiner_scale
        {
            $$ = Combiner($1, 1, $3, $4);
        }
    | combiner_source '*' combiner_source '+' combiner_source combiner_scale
        {
            $$ = Combiner($1, 0xA0 | $3, $5, $6);
        }
    | combiner_source '*' combiner_source '+' '-' combiner_source combiner_scale
        {
            $$ = Combiner($1, 0xC0 | $3, $6, $7);
        }
    | combiner_source '*' combiner_source '-' combiner_source combiner_scale
        {
            $$ = Combiner($1, 0xE0 | $3, $5, $6);
        }
    ;

combiner_source:
    ONE '-' COMBSOURCE
        {
            $$ = $3 | 8;
        }
    | COMBSOURCE
        {
            $$ = $1;
        }
    ;

combiner_scale:
    %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

combiner_op:
    '+' { $$ = 2; }
    | '+' '-' { $$ = 3; }
    | '-' { $$ = 4; }
    | DOT3 { $$ = 6; }
    | DOT3RGBA { $$ = 7; }
    | LERP '(' COMBSOURCE ')' { $$ = 0x80 | $3; }
    ;

program_list:
    %empty
        {
            $$ = new ParserProgramList;
        }
    | program_list SUBPROGRAM STRING '{'
        {
            GetContext().skipSubProgram = SkipsPlatform($3);
        }
    subprogram_body '}'
        {
            $$ = $1;
            if ($6 != nullptr)
                $$->push_back($6);
            delete[] $3;
            GetContext().skipSubProgram = false;
        }
    | program_list SUBPROGRAM '{' subprogram_body '}'
        {
            $$ = $1;
            if ($4 != nullptr)
                $$->push_back($4);
            GetContext().skipSubProgram = false;
        }
    ;

subprogram_body:
    %empty
        {
            $$ = GetContext().skipSubProgram ? nullptr : new ParserSubProgram;
        }
    | subprogram_body STRING
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->source = $2;
            delete[] $2;
        }
    | subprogram_body BIND STRING BINDCHANNEL
        {
            $$ = $1;
            if ($$ != nullptr)
                ParseChannelBinding($$->bindings, GetShaderChannelFromName($3), $4, false, GetContext().errors);
            delete[] $3;
        }
    | subprogram_body FLOAT NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->AddVectorParam(Truncate($3), 1, $4);
            delete[] $4;
        }
    | subprogram_body VECTOR NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->AddVectorParam(Truncate($3), 4, $4);
            delete[] $4;
        }
    | subprogram_body MATRIX NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->AddMatrixParam(Truncate($3), $4, 4);
            delete[] $4;
        }
    | subprogram_body MATRIX NUMBER BRACKETNAME NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->AddMatrixParam(Truncate($3), $4, Truncate($5));
            delete[] $4;
        }
    | subprogram_body SETTEXTURE NUMBER BRACKETNAME TEXDIM
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->AddTextureParam(Truncate($3), $4, $5);
            delete[] $4;
        }
    | subprogram_body SETTEXTURE BRACKETNAME TEXDIM
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->AddTextureParam(static_cast<int>($$->textureParams.size()), $3, $4);
            delete[] $3;
        }
    | subprogram_body KEYWORDS '{' keyword_list '}'
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->SetKeywords(*$4);
            delete $4;
        }
    | subprogram_body CONSTBUFFER STRING NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->AddConstBuffer($3, Truncate($4));
            delete[] $3;
        }
    | subprogram_body BINDCB STRING NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->AddConstBufferBind($3, Truncate($4));
            delete[] $3;
        }
    ;

keyword_list:
    %empty
        {
            $$ = new std::vector<std::string>;
        }
    | keyword_list STRING
        {
            $$ = $1;
            $$->push_back($2);
            delete[] $2;
        }
    ;

float_value:
    NUMBER
        {
            $$ = NewFloat($1);
        }
    | BRACKETNAME
        {
            $$ = new FloatProperty;
            $$->SetValue(0.0f);
            $$->SetReference(PropertyID($1));
            delete[] $1;
        }
    ;

on_off:
    ON { $$ = true; }
    | OFF { $$ = false; }
    ;

color_value:
    '(' float_value ',' float_value ',' float_value ',' float_value ')'
        {
            $$ = NewVector($2, $4, $6, $8);
        }
    | '(' float_value ',' float_value ',' float_value ')'
        {
            $$ = NewVector($2, $4, $6, nullptr);
        }
    | BRACKETNAME
        {
            $$ = new VectorProperty;
            $$->SetValue(0.0f, 0.0f, 0.0f, 0.0f);
            $$->ref = PropertyID($1);
            delete[] $1;
        }
    ;

vector_literal:
    '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')'
        {
            $$ = ShaderVector4{{$2, $4, $6, $8}};
        }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')'
        {
            $$ = ShaderVector4{{$2, $4, $6, 1.0f}};
        }
    ;

%%

namespace ShaderParser
{
int Parse()
{
    return shaderlang_parse();
}

const char* TokenName(int token)
{
    if (token == 0)
        return "end of file";
    return yytname[YYTRANSLATE(token)];
}

TokenValueKind GetTokenValueKind(int token)
{
    switch (token)
    {
    case TOK_ID:
    case TOK_STRING:
    case TOK_BRACKETNAME:
        return kTokenString;
    case TOK_NUMBER:
        return kTokenFloat;
    case TOK_CULLMODE:
    case TOK_BLENDFACTOR:
    case TOK_TEXDIM:
    case TOK_CMPFUNC:
    case TOK_COLORMASKVAL:
    case TOK_FOGMODE:
    case TOK_COLORMATMODE:
    case TOK_COMBSOURCE:
    case TOK_TEXGENMODE:
    case TOK_BINDCHANNEL:
        return kTokenInt;
    default:
        return kTokenNoValue;
    }
}

int GetTokenInt()
{
    return shaderlang_lval.intValue;
}

float GetTokenFloat()
{
    return shaderlang_lval.floatValue;
}

const char* GetTokenString()
{
    return shaderlang_lval.stringValue;
}

void FreeTokenValue(int token)
{
    if (GetTokenValueKind(token) == kTokenString)
    {
        delete[] shaderlang_lval.stringValue;
        shaderlang_lval.stringValue = nullptr;
    }
}
} // namespace ShaderParser
