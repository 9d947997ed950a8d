// ShaderLang::FloatProperty, VectorProperty and MatrixProperty: the value-or-reference records that
// passes and texture environments keep for their numbers. Each holds a literal value and a
// property ID; ID -1 means the literal applies, otherwise the value is looked up by ID (device
// built-ins, the sheet drawn with, the global sheet, then a default) when resolved.
//
// Threads: plain values; resolving is main thread only.
#pragma once

#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>

namespace ShaderLang
{
class PropertySheet;

struct FloatProperty
{
    float val = 0.0f;
    int32_t ref = -1;

    void SetValue(float value)
    {
        val = value;
        ref = -1;
    }
    // Keeps the value.
    void SetReference(int32_t id) { ref = id; }
    float Resolve(const PropertySheet* sheet) const;
};

struct VectorProperty
{
    FloatProperty x, y, z, w;
    int32_t ref = -1; // a whole vector; -1: the four components apply

    void SetValue(float vx, float vy, float vz, float vw)
    {
        x.SetValue(vx);
        y.SetValue(vy);
        z.SetValue(vz);
        w.SetValue(vw);
        ref = -1;
    }
    // Writes the four resolved components into out.
    void Resolve(const PropertySheet* sheet, float out[4]) const;
};

struct MatrixProperty
{
    Matrix4x4f val;
    int32_t ref = -1;

    MatrixProperty() { val.SetIdentity(); }
    Matrix4x4f Resolve(const PropertySheet* sheet) const;
};
} // namespace ShaderLang
