// BuiltinShaderParams: the engine's built-in shader parameters. Fixed tables of vector, matrix
// and texture names that render loops write and programs read (a property name that matches one
// gets an ID holding its kind and index), the GLSL names of the device-computed matrices and the
// store of their values that the device owns.
//
// Threads: the tables are constant; a store belongs to its device (main thread).
#pragma once

#include "Runtime/Math/Matrix4x4.h"

namespace ShaderLang
{
class TexEnv;
}

const int kBuiltinVectorParamCount = 94;
const int kBuiltinMatrixParamNameCount = 16; // names 12 to 15 alias matrices 2 to 5
const int kBuiltinMatrixParamCount = 12;
const int kBuiltinTextureParamCount = 13;
const int kBuiltinGLSLMatrixCount = 16;

// Lights the built-in light vectors hold and the generated vertex programs light with: each light
// field below has this many slots.
const int kMaxShaderLights = 4;

// Vector indices the device writes itself.
enum BuiltinVectorParam
{
    kShaderVecLight0Diffuse = 0,
    kShaderVecLight0Position = 4,
    kShaderVecLight0SpotDirection = 8,
    kShaderVecLight0Atten = 12,
    kShaderVecLightModelAmbient = 16,
    kShaderVecScale = 34,
    kShaderVecTime = 42,
    kShaderVecFFColor = 74,
    kShaderVecFFTextureEnvColor0 = 75,
    kShaderVecFFMatEmission = 83,
    kShaderVecFFMatAmbient = 84,
    kShaderVecFFMatDiffuse = 85,
    kShaderVecFFMatSpecular = 86,
    kShaderVecFFMatShininess = 87,
    kShaderVecFFAlphaTestRef = 88,
    kShaderVecFFFogColor = 89,
    kShaderVecFFFogDensity = 90,
    kShaderVecFFFogStart = 91,
    kShaderVecFFFogEnd = 92,
    kShaderVecFFFogScale = 93,
};

// The matrices the device computes per draw, in the order of its uniform binding table.
enum BuiltinGLSLMatrix
{
    kGLSLMatrixMVP = 0,
    kGLSLMatrixModelView = 1,
    kGLSLMatrixObject2World = 2,
    kGLSLMatrixProjection = 3,
    kGLSLMatrixWorld2Object = 4,
    kGLSLMatrixTransposeModelView = 5,
    kGLSLMatrixInvTransModelView = 6,
    kGLSLMatrixTexture0 = 7,
    kGLSLMatrixNormal = 15, // 3 x 3
};

// Kind flags of built-in shader property IDs (the low 30 bits are the index).
const int kShaderPropBuiltinVector = 0x40000000;
const int kShaderPropBuiltinMatrix = static_cast<int>(0x80000000u);
const int kShaderPropBuiltinTexture = static_cast<int>(0xC0000000u);
const int kShaderPropBuiltinMask = static_cast<int>(0xC0000000u);
const int kShaderPropIndexMask = 0x3FFFFFFF;

// Exact, case-sensitive lookups over the tables in index order. FindBuiltinMatrixParam answers
// the stored matrix (the aliases 12 to 15 answer 2 to 5).
bool FindBuiltinVectorParam(const char* name, int& index);
bool FindBuiltinMatrixParam(const char* name, int& index);
bool FindBuiltinTextureParam(const char* name, int& index);
// The same lookups answering the index, or -1 for a name that is not built in.
int BuiltinVectorParamIndex(const char* name);
int BuiltinMatrixParamIndex(const char* name);
// Null for an index out of range.
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index); // by name index 0..15
const char* GetBuiltinTextureParamName(int index);
const char* GetBuiltinGLSLMatrixName(int index);
// -1 when the name is none of the GLSL matrices.
int FindBuiltinGLSLMatrix(const char* name);

// The device's values of the built-ins. Vectors and matrices start zero except the four light
// positions, (1, 0, 0, 0). The texture environments are filled in by the shader system.
class BuiltinShaderParams
{
public:
    BuiltinShaderParams();

    float* GetVector(int index) { return m_Vectors[index]; }
    const float* GetVector(int index) const { return m_Vectors[index]; }
    void SetVector(int index, float x, float y, float z, float w)
    {
        float* v = m_Vectors[index];
        v[0] = x, v[1] = y, v[2] = z, v[3] = w;
    }
    void SetVector(int index, const float* value) { SetVector(index, value[0], value[1], value[2], value[3]); }
    Matrix4x4f& GetMatrix(int index) { return m_Matrices[index]; }
    const Matrix4x4f& GetMatrix(int index) const { return m_Matrices[index]; }
    // Null until the shader system provides the texture environments.
    ShaderLang::TexEnv* GetTexEnv(int index) const { return m_TexEnvs[index]; }
    void SetTexEnv(int index, ShaderLang::TexEnv* texEnv) { m_TexEnvs[index] = texEnv; }

private:
    float m_Vectors[kBuiltinVectorParamCount][4];
    Matrix4x4f m_Matrices[kBuiltinMatrixParamCount];
    ShaderLang::TexEnv* m_TexEnvs[kBuiltinTextureParamCount];
};
