// The parse context, the scope stack and ShaderLang::ParseShaderText.
#include "External/shaderlang/ShaderParser.h"

#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderLexer.h"

namespace
{
// One static context carries a parse: the driver seeds it with a default scope, an error list and
// an empty tree, runs the generated parser between ShaderLexer::Begin and End, then empties it
// again. Pushing copies the top scope onto the heap and popping deletes it, so both need a stack
// that is not empty. The context lets go of the tree before it is returned or deleted.
ShaderParser::Context s_Context;
} // namespace

namespace ShaderParser
{
Context& GetContext()
{
    return s_Context;
}

void PushScope()
{
    s_Context.scopes.push_back(new ShaderLang::ParserState(*s_Context.scopes.back()));
}

void PopScope()
{
    delete s_Context.scopes.back();
    s_Context.scopes.pop_back();
}

ShaderLang::ParserState& TopScope()
{
    return *s_Context.scopes.back();
}

void ClearPendingPrograms()
{
    for (ShaderLang::ParserProgramList*& list : s_Context.pendingPrograms)
    {
        ShaderLang::FreeProgramList(list);
        list = nullptr;
    }
}
} // namespace ShaderParser

namespace ShaderLang
{
ParserShader* ParseShaderText(const char* text, size_t length, int rendererKind, ShaderErrors& errors)
{
    ShaderParser::Context& context = s_Context;
    context.rendererKind = rendererKind;
    context.scopes.push_back(new ParserState);
    context.errors = &errors;
    ShaderLexer::SetErrors(&errors);
    context.currentShaderName.clear();
    context.skipSubProgram = false;
    ParserShader* shader = new ParserShader;
    context.shader = shader;

    ShaderLexer::Begin(text, length);
    const int result = ShaderParser::Parse();
    ShaderLexer::End();

    ShaderParser::ClearPendingPrograms();
    // A failed parse can stop inside nested blocks, so scopes are popped until none is left, not
    // just the default one.
    while (!context.scopes.empty())
        ShaderParser::PopScope();
    context.shader = nullptr;
    context.errors = nullptr;
    context.skipSubProgram = false;
    ShaderLexer::SetErrors(nullptr);
    if (result != 0)
    {
        delete shader;
        return nullptr;
    }
    return shader;
}
} // namespace ShaderLang
