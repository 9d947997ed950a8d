// ShaderPropertyName: the process-wide name table and the built-in ID encoding.
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include "Runtime/Serialize/TransferFunctions.h"

#include <cstring>
#include <map>

namespace
{
struct NameLess
{
    // Orders by text, not by address, so a caller's temporary string finds the stored copy; the
    // comparison is case-sensitive.
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
// Keys are private copies of the names, freed by CleanupShaderPropertyNames.
typedef std::map<const char*, int32_t, NameLess> NameTable;

NameTable* s_Names = nullptr;
// The next ordinary ID. Clean-up leaves it alone, so an ID handed out earlier is never given to a
// different name afterwards.
int32_t s_NextIndex = 0;
uint32_t s_Generation = 0;

const char* const kNotInitialised = "<noninit>";

int32_t FindBuiltin(const char* name)
{
    int index = 0;
    if (FindBuiltinVectorParam(name, index))
        return index | kShaderPropBuiltinVector;
    // Aliases answer their stored matrix, so both names address the same one.
    if (FindBuiltinMatrixParam(name, index))
        return index | kShaderPropBuiltinMatrix;
    if (FindBuiltinTextureParam(name, index))
        return index | kShaderPropBuiltinTexture;
    // Tells Init to draw the next ordinary number instead.
    return -1;
}
} // namespace

void ShaderPropertyName::Init(const char* name)
{
    if (name == nullptr)
    {
        index = -1;
        return;
    }
    if (s_Names == nullptr)
        s_Names = new NameTable;
    NameTable::const_iterator found = s_Names->find(name);
    if (found != s_Names->end())
    {
        index = found->second;
        return;
    }
    int32_t id = FindBuiltin(name);
    if (id == -1)
        id = s_NextIndex++;
    // The length counts the terminator. The key has to outlive the caller's text: Transfer, for
    // one, passes the buffer of a local string.
    const size_t length = std::strlen(name) + 1;
    char* copy = new char[length];
    std::memcpy(copy, name, length);
    // Built-in names are stored too, so a repeated Init finds them here without searching the
    // parameter tables again.
    s_Names->insert(NameTable::value_type(copy, id));
    index = id;
}

const char* ShaderPropertyName::GetName() const
{
    if (index == -1)
        return kNotInitialised;
    // 0x4000002A, for example, splits into the vector kind and index 42.
    const int builtin = BuiltinIndex();
    const char* builtinName = nullptr;
    switch (Kind())
    {
    case kShaderPropBuiltinTexture:
        builtinName = GetBuiltinTextureParamName(builtin);
        break;
    case kShaderPropBuiltinVector:
        builtinName = GetBuiltinVectorParamName(builtin);
        break;
    case kShaderPropBuiltinMatrix:
        // Matrix n's first name is name n, so an alias prints as its matrix's name.
        builtinName = builtin < kBuiltinMatrixParamCount ? GetBuiltinMatrixParamName(builtin) : nullptr;
        break;
    default:
        break;
    }
    // Built-ins must not reach the table search below: an alias and its matrix's first name share
    // one ID there, and the search would answer whichever sorts first.
    if (Kind() != 0)
        return builtinName ? builtinName : kNotInitialised;
    if (s_Names != nullptr)
    {
        // The table is keyed by name, so finding an ID means a linear walk. The returned pointer
        // dies with the next clean-up.
        for (const NameTable::value_type& entry : *s_Names)
        {
            if (entry.second == index)
                return entry.first;
        }
    }
    return kNotInitialised;
}

uint32_t GetShaderPropertyNameGeneration()
{
    return s_Generation;
}

void CleanupShaderPropertyNames()
{
    if (s_Names == nullptr)
        return;
    // Raised only when a table existed, so two clean-ups in a row count once.
    ++s_Generation;
    for (const NameTable::value_type& entry : *s_Names)
        delete[] entry.first;
    delete s_Names;
    s_Names = nullptr;
}

template <class TransferFunction> void ShaderPropertyName::Transfer(TransferFunction& transfer)
{
    std::string name;
    if (!transfer.IsReading())
        name = GetName();
    // Only the text is stored, because ordinary numbers depend on the order of first use and can
    // differ from run to run.
    transfer.Transfer(name, "name");
    if (transfer.IsReading())
        Init(name.c_str());
}
// The template's body lives in this source file, so each transfer type needs its instantiation
// here; a new one without it fails to link.
template void ShaderPropertyName::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
template void ShaderPropertyName::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void ShaderPropertyName::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void ShaderPropertyName::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
