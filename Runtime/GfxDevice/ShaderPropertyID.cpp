// ShaderPropertyID: built-in names by table.
#include "Runtime/GfxDevice/ShaderPropertyID.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

// The tables are searched in the order vector, matrix, texture, and the first hit decides the kind
// flag; a miss answers a bare -1.
int GetShaderPropertyID(const char* name)
{
    int index = -1;
    if (FindBuiltinVectorParam(name, index))
        return index | kShaderPropBuiltinVector;
    if (FindBuiltinMatrixParam(name, index))
        return index | kShaderPropBuiltinMatrix;
    if (FindBuiltinTextureParam(name, index))
        return index | kShaderPropBuiltinTexture;
    return -1;
}
