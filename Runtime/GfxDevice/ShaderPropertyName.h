// ShaderPropertyName: a shader property addressed by a 32-bit ID instead of its text. Names the
// device knows as built-in parameters get IDs that carry the kind in the top two bits and the
// device's array index in the low 30, so lookups index the device arrays directly; other names
// get 0, 1, 2, ... in order of first use. IDs stay valid for the whole run.
//
// Threads: main thread only (the name table has no lock).
#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <cstdint>

struct ShaderPropertyName
{
    int32_t index = -1; // -1: not initialised

    ShaderPropertyName() {}
    explicit ShaderPropertyName(int32_t id) : index(id) {}
    explicit ShaderPropertyName(const char* name) { Init(name); }

    // Stored in files as its text: a "FastPropertyName" record with one string field "name".
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The ID of name, registering it when new. A null name stays -1.
    void Init(const char* name);
    // The name of this ID (owned by the table or the device), or "<noninit>".
    const char* GetName() const;

    bool IsBuiltin() const { return Kind() != 0; }
    bool IsBuiltinVector() const { return Kind() == kShaderPropBuiltinVector; }
    bool IsBuiltinMatrix() const { return Kind() == kShaderPropBuiltinMatrix; }
    bool IsBuiltinTexture() const { return Kind() == kShaderPropBuiltinTexture; }
    int BuiltinIndex() const { return index & kShaderPropIndexMask; }

    bool operator==(const ShaderPropertyName& other) const { return index == other.index; }
    bool operator!=(const ShaderPropertyName& other) const { return index != other.index; }
    bool operator<(const ShaderPropertyName& other) const { return index < other.index; }

private:
    int32_t Kind() const { return index == -1 ? 0 : index & kShaderPropBuiltinMask; }
};

// Frees every stored name and the table (shut-down). The ordinary-ID counter keeps counting.
void CleanupShaderPropertyNames();
// Changes with every clean-up: IDs remembered under an older value may name nothing now.
uint32_t GetShaderPropertyNameGeneration();
